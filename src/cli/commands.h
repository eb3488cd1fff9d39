#pragma once
// The sub-commands of zet-batch. Each lives in its own file and is listed once in commands.cpp.
//
// Folder cli/: zet-batch. Includes the plain layers only, never Qt, so it builds without it.
#include <iosfwd>
#include <string>
#include <vector>

namespace zet::cli {

using CommandFunction = int (*)(std::vector<std::string> args, std::ostream& out,
                                std::ostream& err);

struct SubCommand {
  const char* Name;
  const char* Summary;
  const char* Help;  // the text of `zet-batch NAME --help`
  CommandFunction Run;
  // One command line that runs as written from the folder that holds examples/; the help ends
  // with it.
  const char* Example = nullptr;
};

const std::vector<SubCommand>& SubCommands();

// The text of `zet-batch --help`: what the program is and every sub-command with its summary.
void PrintUsage(std::ostream& out);

// The whole program: dispatches to a sub-command of `commands`, prints usage and errors; returns
// the exit code. Any failure of a sub-command is a message and status 1, never an abort; so is
// standard output that could not be written.
int RunBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             const std::vector<SubCommand>& commands = SubCommands());

}  // namespace zet::cli
