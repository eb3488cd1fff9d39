// The bytes as the interval list of the automatic extremum search: every interval kept lies
// within the table's rows, first before last, and every other line that holds a word is counted.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "analysis/extrema.h"
#include "fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string folder = zet::fuzzing::MakeScratchFolder("intervals-fuzz");
  const std::string file = folder + "/intervals.txt";
  zet::fuzzing::WriteInput(file, data, size);
  // The input's length picks the table's row count, small ones included.
  const int rows = static_cast<int>(size % 97);
  const zet::analysis::IntervalList list = zet::analysis::ReadExtremumIntervals(file, rows);
  for (const zet::analysis::RowRange& range : list.Intervals)
    if (range.First < 1 || range.First >= range.Last || range.Last > rows) std::abort();
  if (list.Skipped < 0 || list.Intervals.size() + list.Skipped > size) std::abort();
  return 0;
}
