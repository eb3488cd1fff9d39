#include "analysis/parabolic_extremum.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/near.h"
#include "support/one_channel_table.h"
#include "support/temp_dir.h"

namespace zet::analysis {
namespace {

using table::ObservationTable;
using zet::testing::Gap;
using zet::testing::Near;
using zet::testing::OneChannel;

TEST(ParabolicExtremum, ThreeOneThreeGivesTheMiddle) {
  ObservationTable table = OneChannel({2455000.1, 2455000.2, 2455000.3}, {3, 1, 3});
  // The middle row alone qualifies: first and last rows have no neighbours.
  EXPECT_FALSE(FindParabolicExtremum(table, 1, 1));
  EXPECT_FALSE(FindParabolicExtremum(table, 3, 1));
  auto vertex = FindParabolicExtremum(table, 2, 1);
  ASSERT_TRUE(vertex);
  EXPECT_TRUE(Near(vertex->X, 2455000.2, 1e-9));
  EXPECT_TRUE(Near(vertex->Y, 1, 1e-9));
}

TEST(ParabolicExtremum, SkipsAbsentNeighboursAndRefusesNoVertex) {
  // y = (t - 3)^2 + 2 through rows at 1 and 6 (the absent rows are skipped).
  ObservationTable table = OneChannel({0, 1, 2, 4, 5, 6, 7}, {50, 6, Gap, 3, Gap, 11, 0});
  table.Channels[1].PointFlag[7] = 0;
  auto vertex = FindParabolicExtremum(table, 4, 1);
  ASSERT_TRUE(vertex);
  EXPECT_TRUE(Near(vertex->X, 3, 1e-15));
  EXPECT_TRUE(Near(vertex->Y, 2, 1e-15));
  // Absent cursor cell.
  EXPECT_FALSE(FindParabolicExtremum(table, 3, 1));
  // Three points on a line have no vertex.
  ObservationTable line = OneChannel({1, 2, 3}, {1, 2, 3});
  EXPECT_FALSE(FindParabolicExtremum(line, 2, 1));
  // Equal times.
  ObservationTable same = OneChannel({1, 1, 3}, {1, 0, 3});
  EXPECT_FALSE(FindParabolicExtremum(same, 2, 1));
}

TEST(ParabolicExtremum, MessageHasFourLinesOnlyForPositiveX) {
  EXPECT_EQ(ParabolicExtremumMessage({10, 1}),
            "parabolic extremum x_e=10\n y_e=1\n1/x_e=0.1\nlg x_e=1");
  EXPECT_EQ(ParabolicExtremumMessage({-2, 0.5}), "parabolic extremum x_e=-2\n y_e=0.5");
}

class ExtDat : public ::testing::Test {
 protected:
  std::string Read() const {
    std::ifstream in(dir + "/ext.dat", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  zet::testing::TempDir temp_;
  const std::string dir = temp_.Path().string();
};

TEST_F(ExtDat, HoldsFourNumbersOnlyForPositiveX) {
  AppendExtremum(dir, {2, 1});
  AppendExtremum(dir, {-2, 0.5});
  EXPECT_EQ(Read(),
            " 2.00000000000000E+0000  1.00000000000000E+0000  5.00000000000000E-0001 "
            " 3.01029995663981E-0001\r\n"
            "-2.00000000000000E+0000  5.00000000000000E-0001\r\n");
}

TEST_F(ExtDat, InsertOnThreeOneThreeAppendsTheVertex) {
  const ObservationTable table = OneChannel({1, 2, 3}, {3, 1, 3});
  auto vertex = FindParabolicExtremum(table, 2, 1);
  ASSERT_TRUE(vertex);
  AppendExtremum(dir, *vertex);
  EXPECT_EQ(Read(),
            " 2.00000000000000E+0000  1.00000000000000E+0000  5.00000000000000E-0001 "
            " 3.01029995663981E-0001\r\n");
}

}  // namespace
}  // namespace zet::analysis
