#pragma once
// How zet-batch presents an operation's outcome: notes on standard error, messages and the files
// written on standard output, a refusal on standard error with exit status 1.
#include <iosfwd>
#include <string>
#include <vector>

#include "session/outcome.h"

namespace zet::cli {

// Returns the exit status: 0, or 1 for a refusal.
int Present(const session::Outcome& outcome, const char* command, std::ostream& out,
            std::ostream& err);

// The files a command wrote, one per line on standard output, unless the run is quiet.
void ListFiles(const std::vector<std::string>& files, std::ostream& out);
// "--quiet", taken off the words of the command by RunBatch for the one run.
void SetQuiet(bool quiet);

}  // namespace zet::cli
