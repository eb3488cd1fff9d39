#include "session/report_file.h"

#include <filesystem>

#include "base/text_file.h"
#include "table/data_file_writer.h"

namespace zet::session {

std::string InFolder(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return (std::filesystem::path(folder) / name).string();
}

void WriteReportFile(const std::string& file, const std::vector<std::string>& loadedFiles,
                     const std::function<void(const LinePut&)>& produce) {
  table::RefuseLoadedFile(file, loadedFiles);
  base::ReplacingFile out(file);
  produce([&out](const std::string& line) { out.WriteLine(line); });
  out.Commit();
}

}  // namespace zet::session
