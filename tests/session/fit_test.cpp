#include "session/fit.h"

#include <gtest/gtest.h>

#include <variant>

#include "analysis/fit_report.h"
#include "base/errors.h"
#include "base/text_file.h"
#include "loaded_workspace.h"
#include "table/settings_file.h"

namespace zet::session {
namespace {

analysis::FitSettings Model(int degree, base::Real period, int harmonics) {
  auto model =
      analysis::FitModelOf(analysis::FitSettings{}, degree, {period, 3, 7}, {harmonics, 0, 0});
  return std::get<analysis::FitSettings>(model);
}

class FitOperationTest : public LoadedWorkspaceTest {
 protected:
  std::string Text(const std::string& name) const {
    return base::ReadFileText(Path(name), 1 << 24);
  }
};

// "Polynomial" keeps the model in zet.ini beside the document; a picture's fit leaves it alone.
TEST_F(FitOperationTest, SetFitKeepsTheModelInTheSettingsFileShowFitDoesNot) {
  Load();
  ShowFit(work_, Model(1, 0.8L, 2), "");
  EXPECT_TRUE(work_.FitShown.On);
  EXPECT_FALSE(base::FileCanBeRead(Path("zet.ini")));

  const FitRun run = SetFit(work_, Model(2, 0.8L, 3), "");
  EXPECT_TRUE(run.Result.Changed & Settings);
  table::SessionSettings read;
  table::loadini(Path("zet.ini"), read);
  EXPECT_EQ(read.Fit.PolynomialDegree, 2);
  EXPECT_EQ(read.Fit.Period[0], 0.8L);
  EXPECT_EQ(read.Fit.TrigDegree, (std::array<int, 3>{3, 0, 0}));
}

// The window takes zet.ini's numbers only when they changed since it took them; a fresh session
// that read the file takes them whatever they are.
TEST_F(FitOperationTest, TheSettingsFileIsTakenWhenReadOrChanged) {
  table::SessionSettings empty;  // its fit equals that of an empty settings file
  dir_.Write("star.dat", Curve());
  table::saveini(Path("zet.ini"), empty);
  Load();
  const analysis::FitSettings before = work_.Fit;
  EXPECT_FALSE(TakeAnalysisSettings(work_).Fit);
  EXPECT_EQ(work_.Fit.Period, before.Period);
  EXPECT_TRUE(TakeReadAnalysisSettings(work_).Fit);
  EXPECT_EQ(work_.Fit.Period, (std::array<base::Real, 3>{0, 0, 0}));

  // A later read that changes the numbers hands them over once.
  table::SessionSettings changed;
  changed.Fit.PolynomialDegree = 4;
  table::saveini(Path("zet.ini"), changed);
  table::loadini(Path("zet.ini"), work_.Settings);
  EXPECT_TRUE(TakeAnalysisSettings(work_).Fit);
  EXPECT_EQ(work_.Fit.PolynomialDegree, 4);
  EXPECT_FALSE(TakeAnalysisSettings(work_).Fit);
}

TEST_F(FitOperationTest, ReportsGoToTheFolderOnlyWhileAFitIsShown) {
  Load();
  EXPECT_TRUE(WriteFitReport(work_, dir_.Path().string()).FilesWritten.empty());
  EXPECT_TRUE(SaveApproximation(work_, Path("aproxy.dat")).FilesWritten.empty());
  EXPECT_TRUE(SaveDataAndApproximation(work_, Path("both.dat")).FilesWritten.empty());
  EXPECT_FALSE(base::FileCanBeRead(Path("koef.info")));

  ShowFit(work_, Model(1, 0.8L, 1), "");
  const Outcome report = WriteFitReport(work_, dir_.Path().string());
  ASSERT_EQ(report.FilesWritten, std::vector<std::string>{Path("koef.info")});
  std::string expected;
  for (const std::string& line :
       analysis::CoefficientReportLines(work_.Table, work_.Fit, work_.Normal))
    expected += line + "\r\n";
  EXPECT_EQ(Text("koef.info"), expected);

  SaveApproximation(work_, Path("aproxy.dat"));
  const std::string table = Text("aproxy.dat");
  EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 10001);
  SaveDataAndApproximation(work_, Path("both.dat"));
  const std::string both = Text("both.dat");
  EXPECT_EQ(std::count(both.begin(), both.end(), '\n'), work_.Table.RowCount);
}

// A fit that fitted no channel is no longer shown; the shell still reports it.
TEST_F(FitOperationTest, AFitOfNoChannelIsHiddenAndReportedOnlyOnRequest) {
  Load("gaps.dat", "1 r\n2 r\n3 5\n");
  const FitRun run = ShowFit(work_, Model(0, 1, 1), "");
  EXPECT_FALSE(work_.FitShown.On);
  ASSERT_EQ(run.Result.Notes.size(), 1u);
  EXPECT_NE(run.Result.Notes[0].find("channel 1 not fitted"), std::string::npos);
  EXPECT_TRUE(WriteFitReport(work_, dir_.Path().string()).FilesWritten.empty());
  WriteFitReport(work_, dir_.Path().string(), ReportWhen::AnyRun);
  EXPECT_NE(Text("koef.info").find("channel 1 not fitted: "), std::string::npos);
}

TEST_F(FitOperationTest, AReportNeverReplacesTheLoadedFile) {
  Load("koef.info", Curve());
  ShowFit(work_, Model(0, 0.8L, 1), "");
  const std::string before = Text("koef.info");
  EXPECT_THROW(WriteFitReport(work_, dir_.Path().string()), base::IoError);
  EXPECT_THROW(SaveApproximation(work_, Path("koef.info")), base::IoError);
  EXPECT_EQ(Text("koef.info"), before);
}

// The checked correction boxes refine before the fit; their report goes to the folder.
TEST_F(FitOperationTest, PeriodCorrectionsAreReportedInTheFolder) {
  Load();
  analysis::FitSettings model = Model(1, 0.81L, 1);
  model.PeriodCorrection[0] = true;
  const FitRun run = ShowFit(work_, model, dir_.Path().string());
  EXPECT_TRUE(run.PeriodRefined[0]);
  EXPECT_FALSE(run.PeriodRefined[1]);
  EXPECT_NEAR(static_cast<double>(analysis::TwoPi / work_.Fit.AngularFrequency[0]), 0.8, 1e-4);
  EXPECT_EQ(Text("periods_corrections.info").rfind("\r\nperiods_corrections\r\nw1 = ", 0), 0u);
}

TEST_F(FitOperationTest, DetrendingChangesTheDataOnlyWithAFit) {
  Load();
  EXPECT_EQ(Detrend(work_, true).Changed, Nothing);
  ShowFit(work_, Model(1, 0.8L, 1), "");
  const base::Real first = work_.Table.Channels[1].Value[1];
  EXPECT_EQ(Detrend(work_, false).Changed, Data);
  EXPECT_NE(work_.Table.Channels[1].Value[1], first);
  EXPECT_LT(std::abs(static_cast<double>(work_.Table.Channels[1].Value[1])), 0.01);
}

}  // namespace
}  // namespace zet::session
