#include "cli/present.h"

#include <ostream>

namespace zet::cli {

int Present(const session::Outcome& outcome, const char* command, std::ostream& out,
            std::ostream& err) {
  for (const std::string& note : outcome.Notes) err << "zet-batch " << command << ": " << note << "\n";
  if (outcome.Refused()) {
    // A refusal worded to follow a caption (" input error") keeps its one blank.
    err << "zet-batch " << command << ":" << (outcome.Refusal.front() == ' ' ? "" : " ")
        << outcome.Refusal << "\n";
    return 1;
  }
  for (const std::string& message : outcome.Messages) out << message << "\n";
  ListFiles(outcome.FilesWritten, out);
  return 0;
}

namespace {

// One run of zet-batch is one command in one thread: the switch lives as long as that run.
bool quietRun = false;

}  // namespace

void ListFiles(const std::vector<std::string>& files, std::ostream& out) {
  if (quietRun) return;
  for (const std::string& file : files) out << file << "\n";
}

void SetQuiet(bool quiet) {
  quietRun = quiet;
}

}  // namespace zet::cli
