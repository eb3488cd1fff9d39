#include "astro/stars_list.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "base/errors.h"
#include "base/text_file.h"

namespace zet::astro {
namespace {

// A list is read whole: one this large is not read, and not replaced by a list without it.
constexpr long long MaxListBytes = 1LL << 30;

long long FileSize(const std::string& fileName) {
  std::error_code error;
  const auto size = std::filesystem::file_size(fileName, error);
  return error ? -1 : static_cast<long long>(size);
}

std::string InFolder(const std::string& folder, const char* name) {
  return (std::filesystem::path(folder) / name).string();
}

}  // namespace

// The name must hold no TAB, since StoredCoordinateText cuts at the first one, and neither part a
// line break, since the file has one item per line.
std::string StarsListItem(std::string_view name, std::string_view coordinateText) {
  std::string item(name);
  item += '\t';
  item += coordinateText;
  return item;
}

std::optional<std::string> StoredCoordinateText(std::string_view item) {
  const std::size_t tab = item.find('\t');
  if (tab == std::string_view::npos) return std::nullopt;
  // A TAB at the very end gives an empty text, not nullopt.
  return std::string(item.substr(tab + 1));
}

void SortStarsList(std::vector<std::string>& items) {
  std::stable_sort(items.begin(), items.end(), [](const std::string& a, const std::string& b) {
    // Whole items are compared, and a TAB sorts before a blank, so "RR" with its TAB comes before
    // "RR Lyr".
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      // std::tolower is undefined for negative values, which a plain char above 127 may have;
      // hence the casts.
      return std::tolower(static_cast<unsigned char>(x)) <
             std::tolower(static_cast<unsigned char>(y));
    });
  });
}

std::vector<std::string> ReadStarsList(const std::string& fileName) {
  std::vector<std::string> items;
  if (fileName.empty() || !base::FileCanBeRead(fileName)) return items;
  std::string text;
  if (FileSize(fileName) > MaxListBytes) return items;
  try {
    text = base::ReadFileText(fileName, MaxListBytes);
  } catch (const base::IoError&) {
    return items;
  }
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) items.push_back(std::move(line));
    start = end + 1;
  }
  SortStarsList(items);
  return items;
}

void WriteStarsList(const std::string& fileName, std::vector<std::string> items) {
  SortStarsList(items);
  if (FileSize(fileName) > MaxListBytes)
    throw base::IoError(fileName, "the list is too large to be read whole; it is left as it is");
  const std::filesystem::path folder = std::filesystem::path(fileName).parent_path();
  std::error_code ignored;
  if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
  base::ReplacingFile file(fileName);
  for (const std::string& item : items) file.WriteLine(item);
  file.Commit();
}

StarsListPlace LocateStarsList(const std::string& programFolder,
                               const std::string& userDataFolder) {
  StarsListPlace place;
  const std::string inProgram = InFolder(programFolder, StarsListFileName);
  const std::string inUserData = InFolder(userDataFolder, StarsListFileName);
  const bool programWritable = !programFolder.empty() && ::access(programFolder.c_str(), W_OK) == 0;
  place.WriteTo = programWritable ? inProgram : inUserData;
  // Reading is decided apart from writing: a list in a read-only program folder is read there but
  // written to the user's folder. The empty tests matter because an empty folder would leave the
  // bare file name, which means the current directory.
  if (!programFolder.empty() && base::FileCanBeRead(inProgram))
    place.ReadFrom = inProgram;
  else if (!userDataFolder.empty() && base::FileCanBeRead(inUserData))
    place.ReadFrom = inUserData;
  return place;
}

}  // namespace zet::astro
