#include "view/plot_file.h"

#include <gtest/gtest.h>

#include "view_test_support.h"

namespace zet::view {
namespace {

const char* const Header =
    " sp 2 \r\n"
    " MA  3.00000000000000E-0001  3.00000000000000E-0001\r\n"
    " PA  2.70000000000000E+0000  3.00000000000000E-0001\r\n"
    " PA  2.70000000000000E+0000  2.70000000000000E+0000\r\n"
    " PA  3.00000000000000E-0001  2.70000000000000E+0000\r\n"
    " PA  3.00000000000000E-0001  3.00000000000000E-0001\r\n"
    " c:\\t\\grapher\\roman.sym\r\n";

TEST(PlotFile, HeaderThenEveryRowOfEveryShownChannelByteForByte) {
  table::ObservationTable table;
  testing::Fill(
      table,
      {{2450000.12345L, {12.3456L, -0.5L}}, {2.5L, {123456.5L, testing::Absent}}, {3, {0, 7}}});
  table.Channels[2].Value[2] = 4.25L;  // what an absent cell holds is written
  // Times are padded to 11 columns and values to 8. Longer numbers are not cut but push the rest
  // of the line right, as 123456.5000 does with its 11 characters.
  const std::string expected = std::string(Header) +
                               "ps  2450000.12345  12.3456  0.1  0  \"*\"\r\n"
                               "ps      2.50000 123456.5000  0.1  0  \"*\"\r\n"
                               "ps      3.00000   0.0000  0.1  0  \"*\"\r\n"
                               "ps  2450000.12345  -0.5000  0.1  0  \"*\"\r\n"
                               "ps      2.50000   4.2500  0.1  0  \"*\"\r\n"
                               "ps      3.00000   7.0000  0.1  0  \"*\"\r\n";
  EXPECT_EQ(PlotFileText(table), expected);

  table.ShownChannels = 1;  // channels beyond the shown ones are left out
  // The search text includes the value because channel 1 has a row with the same time; the cut
  // falls where channel 2 begins.
  EXPECT_EQ(PlotFileText(table), expected.substr(0, expected.find("ps  2450000.12345  -0.5")));
  table.ShownChannels = 0;
  EXPECT_EQ(PlotFileText(table), Header);
}

TEST(PlotFile, NameAlwaysGetsDat) {
  EXPECT_EQ(PlotFileName("result.dat"), "result.dat.dat");
  EXPECT_EQ(PlotFileName("curve"), "curve.dat");
}

}  // namespace
}  // namespace zet::view
