#pragma once
// Where an operation's report goes and how it gets there: a fixed name in an output folder, and
// its lines through the safe replacement after the check against the loaded files.
#include <functional>
#include <string>
#include <vector>

namespace zet::session {

// `name` in `folder`; an empty folder is the current one.
std::string InFolder(const std::string& folder, const std::string& name);

// Takes the report's lines one at a time, without their line ends.
using LinePut = std::function<void(const std::string& line)>;

// Refuses a file the document was loaded from, then writes the lines `produce` gives, each ended
// by CR LF, through a replacing file. Throws base::IoError.
void WriteReportFile(const std::string& file, const std::vector<std::string>& loadedFiles,
                     const std::function<void(const LinePut&)>& produce);

// Reports that replace their predecessors together or not at all: every name checked first.
struct ReportPart {
  std::string File;
  std::function<void(const LinePut&)> Produce;
};
void WriteReportFiles(const std::vector<ReportPart>& parts,
                      const std::vector<std::string>& loadedFiles);

}  // namespace zet::session
