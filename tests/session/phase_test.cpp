#include "session/phase.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "base/text_file.h"
#include "loaded_workspace.h"
#include "session/files.h"
#include "session/fit.h"
#include "table/settings_file.h"
#include "view/key_moves.h"

namespace zet::session {
namespace {

class PhaseOperationTest : public LoadedWorkspaceTest {};

// In the mode the fit is one of period 1 in phase and zet.ini keeps it; leaving gives the model
// back, in zet.ini too, and the times.
TEST_F(PhaseOperationTest, EnteringAndLeavingSwitchTheFitAndTheSettingsFile) {
  Load();
  const int rows = work_.Table.RowCount;
  const base::Real firstTime = work_.Table.Time[1];
  work_.Fit.PolynomialDegree = 2;
  work_.Fit.TrigDegree = {0, 0, 0};
  PhaseCurveRequest request;
  request.Elements = analysis::MakePhaseElements(0.8L, 2455000, 0);
  request.StoreElements = true;
  const Outcome entered = EnterPhaseCurve(work_, request);
  EXPECT_FALSE(entered.Refused());
  EXPECT_TRUE(entered.Changed & View);
  EXPECT_TRUE(work_.View.PhaseCurveOn);
  EXPECT_EQ(work_.Table.RowCount, 2 * rows);
  EXPECT_EQ(work_.View.TimeStart, -0.5L);
  EXPECT_EQ(work_.View.TimeEnd, 1.5L);
  EXPECT_TRUE(work_.FitShown.On);
  EXPECT_EQ(work_.Fit.PolynomialDegree, 0);
  EXPECT_EQ(work_.Fit.TrigDegree[0], 1);
  table::SessionSettings read;
  table::loadini(Path("zet.ini"), read);
  EXPECT_EQ(read.Fit.Period[0], 1);
  EXPECT_EQ(read.LightElements.Period, 0.8L);

  LeavePhaseCurve(work_);
  EXPECT_FALSE(work_.View.PhaseCurveOn);
  EXPECT_EQ(work_.Table.RowCount, rows);
  EXPECT_EQ(work_.View.TimeStart, firstTime);
  EXPECT_EQ(work_.Fit.PolynomialDegree, 2);
  table::loadini(Path("zet.ini"), read);
  EXPECT_EQ(read.Fit.PolynomialDegree, 2);
}

// The key shows one cycle; elements without a period fold nothing: the window says nothing,
// the shell names the file.
TEST_F(PhaseOperationTest, OneCycleByKeyAndNothingWithoutAPeriod) {
  Load();
  PhaseCurveRequest request;
  request.Elements = analysis::MakePhaseElements(0, 2455000, 0);
  request.TwoCycles = false;
  const Outcome quiet = EnterPhaseCurve(work_, request);
  EXPECT_FALSE(quiet.Refused());
  EXPECT_EQ(quiet.Changed, Nothing);
  EXPECT_FALSE(work_.View.PhaseCurveOn);
  const Outcome refused = FoldTable(work_, request.Elements);
  EXPECT_EQ(refused.Refusal, Path("star.dat") + " holds no row to fold");

  request.Elements = analysis::MakePhaseElements(0.8L, 2455000, 0);
  EnterPhaseCurve(work_, request);
  EXPECT_EQ(work_.View.TimeStart, 0);
  EXPECT_EQ(work_.View.TimeEnd, 1);
}

// Every edit in the phase curve keeps each value with its own time: fold 1..8 (values 10 t,
// P = 3), edit a row of either copy, leave, and compare every (time, value) with the table the
// edit should give.
TEST_F(PhaseOperationTest, EditsKeepEachValueWithItsTime) {
  enum class Edit { DeleteRow, DeletePoint, SetValue, Nudge, DeleteTwoRows };
  struct Case {
    Edit Kind;
    int FoldedRow;  // 1..16; rows i and i + 8 are the two copies of an observation
  };
  const Case cases[] = {{Edit::DeleteRow, 1},     {Edit::DeleteRow, 4},     {Edit::DeleteRow, 12},
                        {Edit::DeleteRow, 16},    {Edit::DeletePoint, 2},   {Edit::DeletePoint, 11},
                        {Edit::SetValue, 1},      {Edit::SetValue, 5},      {Edit::SetValue, 9},
                        {Edit::SetValue, 14},     {Edit::Nudge, 3},         {Edit::Nudge, 15},
                        {Edit::DeleteTwoRows, 7}, {Edit::DeleteTwoRows, 10}};
  std::string text;
  for (int t = 1; t <= 8; ++t) text += std::to_string(t) + " " + std::to_string(10 * t) + "\n";
  for (const Case& c : cases) {
    Load("phase.dat", text);
    PhaseCurveRequest request;
    request.Elements = analysis::MakePhaseElements(3, 0, 0);
    ASSERT_FALSE(EnterPhaseCurve(work_, request).Refused());
    ASSERT_EQ(work_.Table.RowCount, 16);
    table::ObservationTable& table = work_.Table;
    view::ViewState& view = work_.View;
    // What the edit should give, by real time: value, or absent (a missing time: no row).
    std::map<base::Real, std::optional<base::Real>> expected;
    for (int t = 1; t <= 8; ++t) expected[t] = 10 * t;
    view.CursorRow = c.FoldedRow;
    view.CursorChannel = 1;
    view.LastRow = table.RowCount;
    const base::Real realTime = table.SavedTime[c.FoldedRow];
    switch (c.Kind) {
      case Edit::DeleteRow:
        view::DeleteCursorRow(view, table);
        expected.erase(realTime);
        break;
      case Edit::DeletePoint:
        view::DeleteCursorPoint(view, table);
        expected[realTime] = std::nullopt;
        break;
      case Edit::SetValue:
        view::SetCursorValue(view, table, 99);
        expected[realTime] = 99;
        break;
      case Edit::Nudge:
        view.RangeSum = 1000;
        view::NudgeCursorValue(view, table, true, false);
        expected[realTime] = *expected[realTime] + 1000 * base::Real(0.001L);
        break;
      case Edit::DeleteTwoRows: {
        const base::Real nextTime = table.SavedTime[c.FoldedRow + 1];
        view::DeleteCursorRow(view, table);
        view.CursorRow = c.FoldedRow > 8 ? c.FoldedRow - 1 : c.FoldedRow;
        view::DeleteCursorRow(view, table);
        expected.erase(realTime);
        expected.erase(nextTime);
        break;
      }
    }
    LeavePhaseCurve(work_);
    std::map<base::Real, std::optional<base::Real>> got;
    for (int r = 1; r <= table.RowCount; ++r)
      got[table.Time[r]] = table.Present(r, 1)
                               ? std::optional<base::Real>(table.Channels[1].Value[r])
                               : std::nullopt;
    EXPECT_EQ(got, expected) << "edit " << static_cast<int>(c.Kind) << " on row " << c.FoldedRow;
  }
}

// "&Save Data As" in the mode writes a table for other programs with the phase and the real
// time, under the elements in force, and the scale the table's times are on.
TEST_F(PhaseOperationTest, AForeignSaveInTheModeWritesThePhasesOfTheElementsInForce) {
  Load();
  work_.Table.Times = *table::ParseTimeScale("HJD_UTC");
  PhaseCurveRequest request;
  request.Elements = analysis::MakePhaseElements(0.8L, 2455000.25L, 0);
  request.StoreElements = true;
  ASSERT_FALSE(EnterPhaseCurve(work_, request).Refused());
  SaveRequest save(Path("phases.csv"));
  save.LastRow = work_.Table.RowCount;
  ASSERT_FALSE(SaveTable(work_, save).Refused());
  const std::string csv = base::ReadFileText(Path("phases.csv"), 1 << 20);
  EXPECT_EQ(csv.rfind("phase,HJD_UTC,channel_1\r\n", 0), 0u) << csv.substr(0, 60);
  // The observation at 2455000.25 is at phase 0 (and its twin at 1).
  EXPECT_NE(csv.find("\r\n0,2455000.25,"), std::string::npos);
  EXPECT_NE(csv.find("\r\n1,2455000.25,"), std::string::npos);
  SaveRequest ecsv(Path("phases.ecsv"));
  ecsv.LastRow = work_.Table.RowCount;
  ASSERT_FALSE(SaveTable(work_, ecsv).Refused());
  EXPECT_NE(base::ReadFileText(Path("phases.ecsv"), 1 << 20)
                .find("# - {phase_epoch: 2455000.25}\r\n# - {phase_period: 0.8}\r\n"),
            std::string::npos);
  // The mode says nothing of the elements it shows; an epoch on another offset is warned of.
  LeavePhaseCurve(work_);
  request.Elements = analysis::MakePhaseElements(0.8L, 55000.25L, 0);
  const Outcome far = EnterPhaseCurve(work_, request);
  EXPECT_TRUE(far.Messages.empty());
  ASSERT_FALSE(far.Notes.empty());
  EXPECT_EQ(far.Notes.front(),
            "T0 = 55000.25 lies 2400000 days from the first time: T0 is taken as HJD_UTC");
  // Out of the mode the same save is a table of times.
  LeavePhaseCurve(work_);
  ASSERT_FALSE(SaveTable(work_, save).Refused());
  EXPECT_EQ(base::ReadFileText(Path("phases.csv"), 1 << 20).rfind("HJD_UTC,channel_1\r\n", 0), 0u);
}

}  // namespace
}  // namespace zet::session
