#pragma once
// How zet-batch presents an operation's outcome: notes on standard error, messages and the files
// written on standard output, a refusal on standard error with exit status 1.
#include <iosfwd>

#include "session/outcome.h"

namespace zet::cli {

// Returns the exit status: 0, or 1 for a refusal.
int Present(const session::Outcome& outcome, const char* command, std::ostream& out,
            std::ostream& err);

}  // namespace zet::cli
