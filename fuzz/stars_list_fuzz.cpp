// The bytes as "zet_stars.ini": the items read are the file's non-empty lines, sorted, and the
// list written back from them reads as the same items, byte for byte.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "astro/stars_list.h"
#include "fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zet::astro;
  static const std::string folder = zet::fuzzing::MakeScratchFolder("stars-list-fuzz", true);
  const std::string file = folder + "/" + StarsListFileName;
  zet::fuzzing::WriteInput(file, data, size);
  const std::vector<std::string> items = ReadStarsList(file);
  std::size_t bytes = 0;
  for (const std::string& item : items) {
    if (item.empty() || item.find('\n') != std::string::npos) std::abort();
    bytes += item.size();
  }
  if (bytes > size) std::abort();
  std::vector<std::string> sorted = items;
  SortStarsList(sorted);
  if (sorted != items) std::abort();
  WriteStarsList(file, items);
  if (ReadStarsList(file) != items) std::abort();
  return 0;
}
