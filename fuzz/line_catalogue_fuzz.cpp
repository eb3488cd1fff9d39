// The bytes as a line catalogue of the spectrum keys, then each of their lines as a typed text
// to find: a line found holds the text after a blank.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/errors.h"
#include "fuzz_files.h"
#include "table/key_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zet;
  static const std::string folder = zet::fuzzing::MakeScratchFolder("line-catalogue-fuzz");
  const std::string file = folder + "/lines.txt";
  zet::fuzzing::WriteInput(file, data, size);
  std::vector<std::string> lines;
  try {
    lines = table::ReadLineCatalogue(file);
  } catch (const base::IoError&) {
    return 0;
  }
  std::size_t bytes = 0;
  for (const std::string& line : lines) bytes += line.size();
  if (bytes > size) std::abort();
  for (std::size_t i = 0; i < lines.size() && i < 8; ++i) {
    const std::string typed = lines[i].substr(0, 12);
    const int found = table::FindCatalogueLine(lines, typed);
    if (found < -1 || found >= static_cast<int>(lines.size())) std::abort();
    if (found >= 0 && !typed.empty()) {
      const std::string needle = typed[0] == ' ' ? typed : " " + typed;
      if (lines[found].find(needle) == std::string::npos) std::abort();
    }
  }
  return 0;
}
