// The bytes as a night file of the periodogram's batch mode, and each of their lines as a line of
// the night list: the reader must not crash, read out of bounds or hang, and what it stores must
// be what the lines held.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_files.h"
#include "table/night_file.h"

namespace {

const std::string& Folder() {
  static const std::string folder = zet::fuzzing::MakeScratchFolder("night-fuzz");
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zet;
  const std::string file = Folder() + "/night.dat";
  zet::fuzzing::WriteInput(file, data, size);

  table::ObservationTable table;
  table::LoadReport report;
  table::ReadNight(file, table, report);
  if (table.RowCount < 0 || table.RowCount > base::MaxRows) abort();
  if (table.ChannelCount != 1 || table.ShownChannels != 1) abort();
  if (report.LinesLeftOut < 0 || report.Notes.size() > 7) abort();
  for (int r = 1; r <= table.RowCount; ++r)
    if (!table.Present(r, 1) || !std::isfinite(table.Time[r])) abort();

  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (std::size_t begin = 0; begin <= text.size();) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(begin, end - begin);
    const std::string stem = table::NightStem(line);
    if (stem.size() > line.size() || stem.find_first_of(" \t") != std::string::npos) abort();
    if (!stem.empty() && line.find(stem) == std::string_view::npos) abort();
    begin = end + 1;
  }
  return 0;
}
