#pragma once
// What the reduction tests share: small tables of (time, values) rows, every cell present unless
// said, and a fixture with a folder for the reports, a comparison star and a solution.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text_file.h"
#include "reduction/comparison_report.h"
#include "reduction/comparison_solution.h"
#include "support/temp_dir.h"
#include "table/observation_table.h"

namespace zet::reduction::testing {

inline table::ObservationTable TableOf(const std::vector<std::vector<long double>>& rows) {
  table::ObservationTable table;
  const int channels = rows.empty() ? 0 : static_cast<int>(rows.front().size()) - 1;
  table.ReserveRows(static_cast<int>(rows.size()));
  for (int c = 1; c <= channels; ++c) table.UseChannel(c);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const int row = static_cast<int>(r) + 1;
    table.Time[row] = rows[r][0];
    for (int c = 1; c <= channels; ++c) {
      table.Channels[c].Value[row] = rows[r][c];
      table.Channels[c].PointFlag[row] = 1;
    }
  }
  table.RowCount = static_cast<int>(rows.size());
  table.ChannelCount = table.ShownChannels = channels;
  return table;
}

inline std::string Read(const std::string& file) {
  return base::ReadFileText(file, 1 << 20);
}

class ReportTest : public ::testing::Test {
 protected:
  // The text a report writer puts into the file `name` of the folder.
  template <class Write>
  std::string Written(const std::string& name, Write write) {
    const std::string file = dir_ / name;
    base::ReplacingFile report(file);
    write(report);
    report.Commit();
    return Read(file);
  }
  zet::testing::TempDir dir_;
  ComparisonStar settings_;
  ComparisonSolution solution_;
};

}  // namespace zet::reduction::testing
