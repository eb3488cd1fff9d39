#include "session/report_file.h"

#include <filesystem>
#include <memory>

#include "base/text_file.h"
#include "table/data_file_writer.h"

namespace zet::session {

std::string InFolder(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return (std::filesystem::path(folder) / name).string();
}

void WriteReportFile(const std::string& file, const std::vector<std::string>& loadedFiles,
                     const std::function<void(const LinePut&)>& produce) {
  WriteReportFiles({{file, produce}}, loadedFiles);
}

void WriteReportFiles(const std::vector<ReportPart>& parts,
                      const std::vector<std::string>& loadedFiles) {
  for (const ReportPart& part : parts) table::RefuseLoadedFile(part.File, loadedFiles);
  std::vector<std::unique_ptr<base::ReplacingFile>> files;
  for (const ReportPart& part : parts)
    files.push_back(std::make_unique<base::ReplacingFile>(part.File));
  std::vector<base::ReplacingFile*> set;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    base::ReplacingFile& out = *files[i];
    parts[i].Produce([&out](const std::string& line) { out.WriteLine(line); });
    set.push_back(&out);
  }
  base::CommitAll(set);
}

}  // namespace zet::session
