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
  for (const std::string& file : outcome.FilesWritten) out << file << "\n";
  return 0;
}

}  // namespace zet::cli
