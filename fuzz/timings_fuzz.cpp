// The bytes as a timings file (an ECSV or CSV table or a plain list), as an ephemeris table, and
// as an interval list of rows or times: every timing read has a finite time and an error of at
// least 0, every window lies within the table's rows, and an ephemeris read has a finite period.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "analysis/ephemeris_fit_report.h"
#include "analysis/timing_windows.h"
#include "analysis/timings.h"
#include "fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const zet::analysis::TimingList list = zet::analysis::ReadTimingsText(text, "fuzz");
  for (const zet::analysis::Timing& t : list.Timings)
    if (!std::isfinite(static_cast<double>(t.Time)) || !(t.Error >= 0)) std::abort();
  if (const auto read = zet::analysis::ReadEphemerisText(text))
    if (!std::isfinite(static_cast<double>(read->Fit.P))) std::abort();

  static const std::string folder = zet::fuzzing::MakeScratchFolder("timings-fuzz");
  const std::string file = folder + "/windows.txt";
  zet::fuzzing::WriteInput(file, data, size);
  // A table of size % 97 rows at times 0.01 apart.
  zet::table::ObservationTable table;
  const int rows = static_cast<int>(size % 97);
  table.ReserveRows(rows);
  table.RowCount = rows;
  table.ChannelCount = 1;
  table.UseChannel(1);
  for (int r = 1; r <= rows; ++r) {
    table.Time[r] = r * 0.01L;
    table.Channels[1].PointFlag[r] = 1;
  }
  const zet::analysis::WindowList windows = zet::analysis::ReadTimingWindows(file, table);
  for (const zet::analysis::TimingWindow& w : windows.Windows)
    if (w.Rows.First < 1 || w.Rows.First >= w.Rows.Last || w.Rows.Last > rows) std::abort();
  return 0;
}
