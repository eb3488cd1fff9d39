/*
 * Checks what the key commands do to a view and its table: cursor steps, jumps to extremes,
 * channel changes, deletion with undo, unit conversion and zooms, and then the key codes and the
 * title. In the fixture, Load fills the table and builds the view, Window narrows the shown times,
 * and a test sets the cursor, calls a command and reads the returned effect and the state left
 * behind. Load has to come first, because it replaces the whole view, including the window, cursor
 * and axis direction set before.
 */
#include "view/key_moves.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/near.h"
#include "view/scaling.h"
#include "view/virtual_keys.h"
#include "view_test_support.h"

namespace zet::view {
namespace {

using testing::Absent;
using testing::Fill;
using testing::LoadedView;
using zet::testing::Near;

// Rows at times 0..9; `values` of channel 1 (NaN absent), channel 2 all 0.
struct Moves : ::testing::Test {
  // Table rows and channels count from 1, so values[i] lands in row i + 1 at time i; the first
  // value is row 1 at time 0.
  void Load(const std::vector<Real>& values) {
    std::vector<testing::Row> rows;
    for (std::size_t i = 0; i < values.size(); ++i) rows.push_back({Real(i), {values[i], Real(0)}});
    Fill(table, rows);
    view = LoadedView(table);
  }
  // The three time fields must agree, and LocateWindow then brings the view's row bounds in line
  // with them; without it the commands would work on the rows of the earlier window.
  void Window(Real start, Real end) {
    view.TimeStart = start;
    view.TimeEnd = end;
    view.TimeWidth = end - start;
    LocateWindow(view, table);
  }
  table::ObservationTable table;
  ViewState view;
};

// The window keeps its width of 3 when it follows the cursor: row 10 is at time 9, so the shown
// times become 6..9.
TEST_F(Moves, LeftOnRowOneWrapsAndTheWindowEndsAtTheLastRow) {
  Load({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  Window(0, 3);
  view.CursorRow = 1;
  EXPECT_EQ(StepLeft(view, table), KeyEffect::Redraw);
  EXPECT_EQ(view.CursorRow, 10);
  EXPECT_EQ(view.TimeEnd, 9);
  EXPECT_EQ(view.TimeStart, 6);
}

TEST_F(Moves, RightOnRowCountWrapsToRowOne) {
  Load({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  Window(6, 9);
  view.CursorRow = 10;
  EXPECT_EQ(StepRight(view, table), KeyEffect::Redraw);
  EXPECT_EQ(view.CursorRow, 1);
  EXPECT_EQ(view.TimeStart, 0);
  EXPECT_EQ(view.TimeEnd, 3);
}

TEST_F(Moves, StepsSkipAbsentCellsAndTheWindowFollows) {
  Load({1, Absent, Absent, 4, 5, Absent, 7, 8, 9, 10});
  Window(3, 6);  // rows 4..7
  view.CursorRow = 5;
  // Row 4 is at time 3, exactly the window's start. The edge counts as inside, so the window stays
  // and a cursor redraw is enough.
  EXPECT_EQ(StepLeft(view, table), KeyEffect::RedrawCursor);
  EXPECT_EQ(view.CursorRow, 4);
  // Row 1 lies before the window: the window starts there.
  EXPECT_EQ(StepLeft(view, table), KeyEffect::Redraw);
  EXPECT_EQ(view.CursorRow, 1);
  EXPECT_EQ(view.TimeStart, 0);
  EXPECT_EQ(view.TimeEnd, 3);

  Window(3, 6);
  view.CursorRow = 5;
  // Row 6 is absent, so the step reaches row 7 at time 6, the right edge. The next step needs time
  // 7 and pulls the window to 4..7.
  EXPECT_EQ(StepRight(view, table), KeyEffect::RedrawCursor);
  EXPECT_EQ(view.CursorRow, 7);
  EXPECT_EQ(StepRight(view, table), KeyEffect::Redraw);
  EXPECT_EQ(view.CursorRow, 8);
  EXPECT_EQ(view.TimeEnd, 7);
  EXPECT_EQ(view.TimeStart, 4);
}

// The wrap needs a cursor already on the last row. Here the search runs out of rows instead, and
// the cursor ends on row 5 although that cell is absent.
TEST_F(Moves, RightOverOnlyAbsentRowsStopsAtTheLastRow) {
  Load({1, 2, Absent, Absent, Absent});
  view.CursorRow = 2;
  StepRight(view, table);
  EXPECT_EQ(view.CursorRow, 5);
}

TEST_F(Moves, PhasePictureStepsInRealTime) {
  Load({1, 2, 3, 4, 5});
  view.PhaseCurveOn = true;
  // Real times out of phase order; row 4 absent.
  const Real saved[] = {0, 30, 10, 20, 15, 40};
  for (int r = 1; r <= 5; ++r) table.SavedTime[r] = saved[r];
  // Clearing the flag makes the cell absent but leaves its times in place. Row 4 holds 15, nearer
  // to 10 than the 20 of row 3, so the rightward step below fails if absent cells are not skipped.
  table.Channels[1].PointFlag[4] = 0;
  view.CursorRow = 5;  // 40
  StepLeft(view, table);
  EXPECT_EQ(view.CursorRow, 1);  // 30, the largest earlier real time among rows 1..4
  StepLeft(view, table);         // row 1 -> 2, then rows 1..1: none smaller than 10
  EXPECT_EQ(view.CursorRow, 1);
  view.CursorRow = 2;  // 10
  StepRight(view, table);
  EXPECT_EQ(view.CursorRow, 3);  // 20 (15 is absent)
  view.CursorRow = 5;            // at RowCount: from row 4, later rows hold 40 > 15
  StepRight(view, table);
  EXPECT_EQ(view.CursorRow, 5);
}

TEST_F(Moves, UpAndDownFindTheExtremeVisiblePoint) {
  struct Case {
    bool NonReverse;
    bool Up;
    int Row;
  };
  // Values over the window rows 3..8; 0 and 20 outside it are never taken.
  const Case cases[] = {
      {false, true, 4},   // reversed: highest on screen = smallest (first of the two 2s)
      {false, false, 5},  // reversed: lowest = largest
      {true, true, 5},
      {true, false, 4},
  };
  // Rows 3..8 hold 5, 2, 9, 2, 9, 5. Both extremes occur twice, so the expected rows also fix that
  // the earlier one wins: row 5 and not row 7 for the 9.
  for (const Case& c : cases) {
    Load({0, 20, 5, 2, 9, 2, 9, 5, 20, 0});
    Window(2, 7);
    view.NonReverseYAxis = c.NonReverse;
    view.CursorRow = 3;
    EXPECT_EQ(c.Up ? CursorToHighestVisible(view, table) : CursorToLowestVisible(view, table),
              KeyEffect::Redraw);
    EXPECT_EQ(view.CursorRow, c.Row) << c.NonReverse << c.Up;
  }
}

TEST_F(Moves, UpWithoutAVisiblePointStepsForwardToAPresentCell) {
  Load({1, Absent, Absent, Absent, 5, 6});
  Window(1, 4);  // rows 2..5
  view.CursorRow = 2;
  // Row 5 would be the one visible point in rows 2..5; without it there is no extreme to find.
  table.Channels[1].PointFlag[5] = 0;
  CursorToHighestVisible(view, table);
  EXPECT_EQ(view.CursorRow, 5);  // no point: stays, then forward up to LastRow
  table.Channels[1].PointFlag[5] = 1;
  // Row 5 is present again but lies beyond the window. Ending on row 4 shows that the forward
  // search is bounded by the window and does not run on to the next present cell.
  Window(1, 3);  // rows 2..4, none present
  view.CursorRow = 2;
  CursorToLowestVisible(view, table);
  EXPECT_EQ(view.CursorRow, 4);
}

TEST_F(Moves, ControlUpAndDownWrapOverTheShownChannels) {
  Load({1, 2, 3});
  view.CursorChannel = 1;
  // The first two calls wrap over the ends, 1 back to 2 and 2 on to 1; the last is a plain step.
  PreviousChannel(view, table);
  EXPECT_EQ(view.CursorChannel, 2);
  NextChannel(view, table);
  EXPECT_EQ(view.CursorChannel, 1);
  NextChannel(view, table);
  EXPECT_EQ(view.CursorChannel, 2);
}

TEST_F(Moves, ControlDownInSingleChanelShowsTheNextTableChannelAndKeepsEdits) {
  Load({1, 2, 3});
  // In this mode channel 1 of the working table holds whichever channel is shown, while SavedTable
  // keeps them all. The copy is made before the edit, so finding 42 in it later proves that
  // NextChannel wrote the shown channel back before loading the next one.
  table.SavedTable = std::make_unique<table::TableRows>(static_cast<table::TableRows&>(table));
  view.Mode = DataMode::SingleChanel;
  view.SingleChannel = 1;
  table.Channels[1].Value[2] = 42;  // an edit of the shown channel
  NextChannel(view, table);
  EXPECT_EQ(view.SingleChannel, 2);
  EXPECT_EQ(table.Channels[1].Value[2], 0);  // table channel 2 is shown
  EXPECT_EQ(table.SavedTable->Channels[1].Value[2], 42);
  NextChannel(view, table);  // wraps over ChannelCount
  EXPECT_EQ(view.SingleChannel, 1);
  EXPECT_EQ(table.Channels[1].Value[2], 42);
}

// The keys go to the ends of the window, not of the table: times 1..4 are rows 2..5, so row 1 and
// row 6 are not reached.
TEST_F(Moves, HomeAndEnd) {
  Load({1, 2, 3, 4, 5, 6});
  Window(1, 4);
  view.CursorRow = 3;
  EXPECT_EQ(CursorToFirstRow(view, table), KeyEffect::RedrawCursor);
  EXPECT_EQ(view.CursorRow, 2);
  EXPECT_EQ(CursorToLastRow(view, table), KeyEffect::RedrawCursor);
  EXPECT_EQ(view.CursorRow, 5);
}

TEST_F(Moves, NumpadLocalExtrema) {
  // Row:          1  2  3  4  5  6  7  8  9
  const std::vector<Real> values = {5, 3, 4, 8, 6, 6, 9, 1, 2};
  struct Case {
    bool NonReverse;
    LocalExtremumKind Kind;
    bool Leftward;
    int From;
    int To;
  };
  const Case cases[] = {
      // Reversed axis: a top on the screen is a local minimum of the values.
      {false, LocalExtremumKind::Top, true, 7, 2},
      {false, LocalExtremumKind::Top, false, 2, 8},
      {false, LocalExtremumKind::Bottom, false, 2, 4},
      {false, LocalExtremumKind::Bottom, true, 9, 7},
      {true, LocalExtremumKind::Top, false, 2, 4},
      {true, LocalExtremumKind::Bottom, true, 7, 2},
      // Equal neighbours (6, 6) are no extremum; either kind, nearest first.
      {false, LocalExtremumKind::Either, false, 4, 7},
      {false, LocalExtremumKind::Either, true, 7, 4},
      // None found: row 1 leftwards, RowCount rightwards; numpad 4 on row 2 goes to row 1.
      {false, LocalExtremumKind::Either, true, 2, 1},
      {false, LocalExtremumKind::Top, false, 8, 9},
  };
  // The first case traced, leftwards from row 7: rows 6 and 5 equal each other, row 4 is a
  // maximum, and row 3 holds 4 between 3 and 8. Row 2 holds 3 between 5 and 4, the first local
  // minimum.
  for (const Case& c : cases) {
    Load(values);
    view.NonReverseYAxis = c.NonReverse;
    view.CursorRow = c.From;
    EXPECT_EQ(CursorToLocalExtremum(view, table, c.Kind, c.Leftward), KeyEffect::Redraw);
    EXPECT_EQ(view.CursorRow, c.To) << "from " << c.From << " kind " << int(c.Kind);
  }
}

TEST_F(Moves, LocalExtremaCompareAbsentValuesToo) {
  Load({5, 3, 4, 8, 6});
  table.Channels[1].PointFlag[2] = 0;  // still a local minimum by its stored value
  view.CursorRow = 4;
  // The search goes by stored values and does not consult the flag, so the cursor comes to rest on
  // an absent cell.
  CursorToLocalExtremum(view, table, LocalExtremumKind::Top, true);
  EXPECT_EQ(view.CursorRow, 2);
}

TEST_F(Moves, DeleteAndControlDeleteWithControlZ) {
  Load({1, 2, 3, 4, 5});
  view.CursorRow = 2;
  DeleteCursorPoint(view, table);
  EXPECT_FALSE(table.Present(2, 1));
  EXPECT_EQ(view.CursorRow, 3);
  DeleteCursorPoint(view, table);
  EXPECT_EQ(view.CursorRow, 4);
  // Undo works last first: row 3 comes back before row 2, and the cursor returns to the restored
  // point.
  EXPECT_EQ(UndoLastDeletion(view, table), KeyEffect::Redraw);
  EXPECT_TRUE(table.Present(3, 1));
  EXPECT_EQ(view.CursorRow, 3);
  // Ctrl+Delete removes row 3 in every channel: the row of time 3 now holds time 3's successor.
  DeleteCursorRow(view, table);
  // The old row 3 (time 2, value 3) is gone, and the old row 4 (time 3, value 4) has moved up into
  // its place.
  EXPECT_EQ(table.RowCount, 4);
  EXPECT_EQ(table.Time[3], 3);
  EXPECT_EQ(table.Channels[1].Value[3], 4);
  // The deletion of row 2 is still undone; nothing further remains.
  EXPECT_EQ(UndoLastDeletion(view, table), KeyEffect::Redraw);
  EXPECT_TRUE(table.Present(2, 1));
  EXPECT_EQ(table.Channels[1].Value[2], 2);
  // Deleting the whole row added nothing to undo, so the two single points were all there was.
  EXPECT_EQ(UndoLastDeletion(view, table), KeyEffect::None);
}

TEST_F(Moves, IAndMSwitchTheKindAndMTwiceRestores) {
  Load({10, 12.5, Absent});
  // Writing the value alone leaves the cell absent, so the 7 must pass through the conversion
  // unchanged.
  table.Channels[1].Value[3] = 7;
  EXPECT_TRUE(ValuesAreMagnitudes(view));
  ConvertKindOfValues(view, table);
  EXPECT_EQ(view.UnitWord, " flux ");
  EXPECT_TRUE(view.NonReverseYAxis);
  // Magnitude 5 corresponds to intensity 1, so 10 becomes 10^(-0.4 * (10 - 5)) = 0.01.
  EXPECT_TRUE(Near(table.Channels[1].Value[1], 0.01, 1e-18));
  EXPECT_EQ(table.Channels[1].Value[3], 7);
  ConvertKindOfValues(view, table);
  EXPECT_EQ(view.UnitWord, " magnitude ");
  EXPECT_FALSE(view.NonReverseYAxis);
  EXPECT_TRUE(Near(table.Channels[1].Value[1], 10, 1e-15));
  EXPECT_TRUE(Near(table.Channels[1].Value[2], 12.5, 1e-15));
  // I alone leaves the values.
  SwitchKindOfValues(view, table);
  EXPECT_EQ(view.UnitWord, " flux ");
  EXPECT_TRUE(Near(table.Channels[1].Value[1], 10, 1e-15));
}

TEST_F(Moves, MOnZeroOrNegativeIntensitiesMakesThemAbsent) {
  Load({0, -1, 1});
  SwitchKindOfValues(view, table);  // the values are intensities
  // The start value of -1 makes the test fail if the count is never written.
  int absent = -1;
  // A magnitude needs a logarithm, which does not exist for zero or below. The remaining 1 has
  // logarithm 0 and becomes 5.
  ConvertKindOfValues(view, table, &absent);
  EXPECT_EQ(absent, 5);  // with the three zeros of channel 2
  EXPECT_FALSE(table.Present(1, 1));
  EXPECT_FALSE(table.Present(2, 1));
  EXPECT_TRUE(Near(table.Channels[1].Value[3], 5, 1e-15));
  EXPECT_EQ(view.ValueMin[1], view.ValueMax[1]);  // the range holds the one point left
}

TEST_F(Moves, ZeroLowestAndNudge) {
  Load({3, 2, 5, 2});
  // The lowest values are set to zero; the minimum is not subtracted from the others. Row 3 still
  // holds 5, on which the nudge below builds.
  ZeroLowestValues(view, table);
  EXPECT_EQ(table.Channels[1].Value[2], 0);
  EXPECT_EQ(table.Channels[1].Value[4], 0);
  EXPECT_EQ(view.ValueMin[1], 0);  // rescaled
  view.CursorRow = 3;
  // The step is 5 percent of RangeSum, read before the call so that a rescale inside it cannot
  // shift the expected value.
  const Real sum = view.RangeSum;
  NudgeCursorValue(view, table, true, true);
  EXPECT_TRUE(Near(table.Channels[1].Value[3], 5 + sum * 0.05L, 1e-15));
}

TEST_F(Moves, AltKZoomsToTheRectangle) {
  Load({1, 2, 3, 4, 5, 6});
  EXPECT_EQ(ZoomToSelectionRectangle(view, table), KeyEffect::None);
  // The corner times are given backwards, 4 before 2, and the zoom puts them in order.
  view.Selection = {true, 4, 2, 1.5, 3.25};
  EXPECT_EQ(ZoomToSelectionRectangle(view, table), KeyEffect::Redraw);
  EXPECT_EQ(view.TimeStart, 2);
  EXPECT_EQ(view.TimeEnd, 4);
  EXPECT_EQ(view.TimeWidth, 2);
  for (int c = 1; c <= 2; ++c) {
    EXPECT_EQ(view.ValueMin[c], 1.5);
    EXPECT_EQ(view.ValueMax[c], 3.25);
  }
  // The rectangle's height counts once, 3.25 - 1.5, although both channels take this range.
  EXPECT_EQ(view.RangeSum, 1.75);
}

TEST_F(Moves, ZoomAroundSelectionAddsAQuarterOnEachSide) {
  Load({1, 2, 3, 4, 5, 6, 7, 8, 9});
  view.Selection = {false, 6, 2, 10, 3};
  // The selected times 6 and 2 are 4 apart, so a quarter is 1 and the window becomes 1..7.
  ZoomAroundSelection(view, table);
  EXPECT_EQ(view.TimeStart, 1);
  EXPECT_EQ(view.TimeEnd, 7);
  EXPECT_EQ(view.FirstRow, 2);
  EXPECT_EQ(view.LastRow, 8);
  EXPECT_TRUE(view.Selection.Valid);
  // Ranges of the visible rows (2..8), channel 1 widened by the selection: (10 - 3) / 10 beyond A.
  EXPECT_TRUE(Near(view.ValueMax[1], 10.7, 1e-15));
  // 2 is the smallest visible value, in row 2; the selection's lower value of 3 does not raise it.
  EXPECT_EQ(view.ValueMin[1], 2);
  EXPECT_FALSE(view.ScaleToWindow);
}

TEST_F(Moves, DDeletesTheCursorChannelAndLowersTheLimit) {
  Load({1, 2, 3});
  view.CursorChannel = 1;
  EXPECT_EQ(DeleteCursorChannel(view, table), KeyEffect::Redraw);
  EXPECT_EQ(view.ShownChannelLimit, 1);
  EXPECT_EQ(table.ChannelCount, 1);
  EXPECT_EQ(table.Channels[1].Value[3], 0);  // the former channel 2
  // The value range belongs to the channel now in slot 1, whose values are all 0, and not to the
  // deleted one with its maximum of 3.
  EXPECT_EQ(view.ValueMax[1], 0);
  // The last channel stays.
  EXPECT_EQ(DeleteCursorChannel(view, table), KeyEffect::None);
  EXPECT_EQ(table.ChannelCount, 1);
}

TEST_F(Moves, UAndVOnTheCursorCell) {
  Load({1, 2, 99, 4, 5});
  view.CursorRow = 3;
  // The neighbours, 2 at time 1 and 4 at time 3, give 3 at time 2; the cell's own 99 plays no
  // part.
  EXPECT_EQ(InterpolateCursorPoint(view, table), KeyEffect::Redraw);
  EXPECT_TRUE(Near(table.Channels[1].Value[3], 3, 1e-15));
  EXPECT_TRUE(table.Edited(3, 1));
  EXPECT_EQ(SetCursorValue(view, table, 7.5), KeyEffect::Redraw);
  EXPECT_EQ(table.Channels[1].Value[3], 7.5);
}

// Digits and letters have their ASCII codes, and a key without a code gives 0. The function keys
// and the numpad digits form unbroken runs, so the 11th key after F1 is 112 + 11 = 123.
TEST(VirtualKeys, CodesOfTheKeyTable) {
  struct Case {
    KeyId Key;
    int Code;
  };
  const Case cases[] = {
      {KeyId::Home, 36},
      {KeyId::End, 35},
      {KeyId::Left, 37},
      {KeyId::Up, 38},
      {KeyId::Right, 39},
      {KeyId::Down, 40},
      {KeyId::Insert, 45},
      {KeyId::Delete, 46},
      {KeyId::Escape, 27},
      {KeyId::Space, 32},
      {KeyId::Digit0, 48},
      {KeyId::Digit9, 57},
      {KeyId::A, 65},
      {KeyId::Z, 90},
      {KeyId::Numpad0, 96},
      {KeyId::Numpad9, 105},
      {KeyId::NumpadMultiply, 106},
      {KeyId::NumpadAdd, 107},
      {KeyId::NumpadSubtract, 109},
      {KeyId::NumpadDivide, 111},
      {KeyId::LeftBracket, 219},
      {KeyId::Backslash, 220},
      {KeyId::RightBracket, 221},
      {KeyId::Comma, 188},
      {KeyId::Period, 190},
      {KeyId::Backspace, 8},
      {KeyId::Tab, 9},
      {KeyId::Return, 13},
      {KeyId::Shift, 16},
      {KeyId::PageUp, 33},
      {KeyId::PageDown, 34},
      {KeyId::F1, 112},
      {KeyId::F24, 135},
      {KeyId::Semicolon, 186},
      {KeyId::Quote, 222},
      {KeyId::Other, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(VirtualKeyCode(c.Key), c.Code) << int(c.Key);
  EXPECT_EQ(VirtualKeyCode(KeyAfter(KeyId::F1, 11)), 123);
  EXPECT_EQ(VirtualKeyCode(KeyAfter(KeyId::Numpad0, 7)), 103);
}

TEST(VirtualKeys, TitleAfterAKey) {
  table::ObservationTable table;
  ViewState view;
  // The title ends in the decimal key code. An empty table leaves out the file name and the number
  // after it, but the spaces around them stay, hence the double space.
  EXPECT_EQ(KeyPressTitle(view, table, VirtualKeyCode(KeyId::Home)),
            "ZET v1.231020  original data  magnitude 36");
  Fill(table, {{1, {1}}});
  EXPECT_EQ(KeyPressTitle(view, table, 81),
            "ZET v1.231020 star1.dat  0 original data  magnitude 81");
}

}  // namespace
}  // namespace zet::view
