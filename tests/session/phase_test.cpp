#include "session/phase.h"

#include <gtest/gtest.h>

#include "loaded_workspace.h"
#include "session/fit.h"
#include "table/settings_file.h"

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

}  // namespace
}  // namespace zet::session
