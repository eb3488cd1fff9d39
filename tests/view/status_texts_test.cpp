#include "view/status_texts.h"

#include <gtest/gtest.h>

#include <cmath>

#include "view/data_modes.h"
#include "view_test_support.h"

namespace zet::view {
namespace {

using testing::Absent;

class StatusTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    // Row 2 has a value in channel 1 but none in channel 2, so changing CursorChannel alone
    // switches between the present and the absent text.
    testing::Fill(table, {{0, {1, 5}}, {2.5L, {10.25L, Absent}}, {4, {3, 7}}});
    view = testing::LoadedView(table);
    view.CursorRow = 2;
  }
  table::ObservationTable table;
  ViewState view;
  // Left at its defaults, with which no phase part is printed.
  StatusEphemeris none;
};

TEST_F(StatusTexts, CaptionNamesChannelModeAndUnit) {
  EXPECT_EQ(WindowCaption(view, table), "ZET v1.231020 star1.dat  0 original data magnitude ");
  view.UnitWord = FluxUnitWord;
  view.CursorChannel = 2;
  EXPECT_EQ(WindowCaption(view, table), "ZET v1.231020 star2.dat  0 original data flux ");
  table.Times = *table::ParseTimeScale("BTJD");
  EXPECT_EQ(WindowCaption(view, table),
            "ZET v1.231020 star2.dat  0 original data flux  BJD_TDB - 2457000");
}

TEST_F(StatusTexts, PanelWordsFollowTheModeAndTheErrorPairs) {
  table.HeaderWord = {"V", "C1"};
  EXPECT_EQ(PanelWord(view, table, 1), "V");
  EXPECT_EQ(PanelWord(view, table, 2), "C1");
  EXPECT_EQ(PanelWord(view, table, 3), "");
  view.Mode = DataMode::Differencies;
  EXPECT_EQ(PanelWord(view, table, 1), "V-C1");
  EXPECT_EQ(PanelWord(view, table, 2), "");
  view.Mode = DataMode::SingleChanel;
  view.SingleChannel = 2;
  EXPECT_EQ(PanelWord(view, table, 1), "C1");
  EXPECT_EQ(PanelWord(view, table, 2), "");
  // Value and error columns: panel p shows column 2p - 1.
  view.Mode = DataMode::OriginalData;
  table.HeaderWord = {"V", "eV", "C1", "eC1"};
  table.ErrorPairsOn = true;
  EXPECT_EQ(PanelWord(view, table, 1), "V");
  EXPECT_EQ(PanelWord(view, table, 2), "C1");
  // Without a word for one side a difference has none.
  table.ErrorPairsOn = false;
  table.HeaderWord = {"V", ""};
  view.Mode = DataMode::Differencies;
  EXPECT_EQ(PanelWord(view, table, 1), "");
}

TEST_F(StatusTexts, PresentPointWithInverseTime) {
  EXPECT_EQ(StatusLineText(view, table, none),
            "Current point = 2   1  x=2.5000000 y=10.2500000  1/x=0.4000000\tstar1.dat  0");
  // The separator applies to the numbers only; the dot in the caption stays.
  EXPECT_EQ(StatusLineText(view, table, none, ','),
            "Current point = 2   1  x=2,5000000 y=10,2500000  1/x=0,4000000\tstar1.dat  0");
}

TEST_F(StatusTexts, AbsentPointReadsAbsentAndZeroTimeOmitsTheInverse) {
  view.CursorChannel = 2;
  EXPECT_EQ(StatusLineText(view, table, none),
            "Current point = 2   2  x=2.5000000 y=absent\tstar2.dat  0");
  table.Channels[2].Value[2] = 4.25L;  // what an absent cell stores is not shown either
  EXPECT_EQ(StatusLineText(view, table, none, ','),
            "Current point = 2   2  x=2,5000000 y=absent\tstar2.dat  0");
  // Row 1 lies at time 0, where 1/x does not exist, so that part is dropped.
  view.CursorRow = 1;
  view.CursorChannel = 1;
  EXPECT_EQ(StatusLineText(view, table, none),
            "Current point = 1   1  x=0.0000000 y=1.0000000\tstar1.dat  0");
}

TEST_F(StatusTexts, PhaseOfTheValueWithAnEphemeris) {
  StatusEphemeris elements;
  elements.T0 = 10;
  elements.P = 2;
  // (10.25 - 10) / 2 = 0.125
  EXPECT_EQ(StatusLineText(view, table, elements),
            "Current point = 2   1  x=2.5000000 y=10.2500000  1/x=0.4000000 phase:=0.1250"
            "\tstar1.dat  0");
  elements.T0 = 11;  // negative cycles reduce into [0, 1): -0.375 -> 0.625
  EXPECT_NE(StatusLineText(view, table, elements).find(" phase:=0.6250\t"), std::string::npos);
  elements.Q = 1e-3L;
  elements.QuadraticCycle = [](Real e) { return 2 * e; };
  EXPECT_NE(StatusLineText(view, table, elements).find(" phase:=0.2500\t"), std::string::npos);
  view.AllInOne = true;
  EXPECT_NE(StatusLineText(view, table, elements).find(" fase:=0.2500\t"), std::string::npos);
}

TEST_F(StatusTexts, PhasePictureShowsTheSavedTime) {
  view.PhaseCurveOn = true;
  // Time[2] stays 2.5, so the large number in the text can only come from SavedTime.
  table.SavedTime[2] = 2455000.5L;
  StatusEphemeris elements;
  elements.T0 = 2455000;
  elements.P = 0.25L;
  const std::string text = StatusLineText(view, table, elements);
  EXPECT_NE(text.find(" t=2455000.5 T0=2455000 P=0.25\t"), std::string::npos) << text;
}

TEST_F(StatusTexts, SingleChannelReportsItsTableChannel) {
  view.CursorChannel = 2;
  view.CursorRow = 3;
  ASSERT_TRUE(EnterSingleChanel(view, table));
  // Set again so that the check does not depend on where entering the mode leaves the cursor.
  view.CursorRow = 3;
  // The channel shown alone occupies column 1, so presence is cleared there, while the text still
  // names table channel 2 and its caption.
  table.SetPresent(3, 1, false);  // deleted while shown alone
  EXPECT_EQ(StatusLineText(view, table, none),
            "Current point = 3   2  x=4.0000000 y=absent\tstar2.dat  0");
}

}  // namespace
}  // namespace zet::view
