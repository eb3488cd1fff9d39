#pragma once
// The thinning of the extremum search's candidates, by their keys.
#include <vector>

#include "analysis/extremum_search.h"

namespace zet::analysis {

// The keys of `pieces`, one piece after another (each freed once taken), sorted by T as written
// (equal times keep their order), then thinned as CleanCandidates does.
std::vector<CandidateKey> ThinnedCandidates(std::vector<std::vector<CandidateKey>>& pieces,
                                            int threads);

}  // namespace zet::analysis
