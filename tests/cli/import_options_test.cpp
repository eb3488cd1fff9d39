// Files from elsewhere in the shell: the import options reach the load, a delimited ".dat" is
// refused with the option that reads it, and info says the time scale.
#include "cli/import_options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "support/current_folder.h"
#include "support/temp_dir.h"

namespace zet::cli {
namespace {

struct Ran {
  int Status;
  std::string Out, Err;
};

Ran Batch(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = RunBatch(args, out, err);
  return {status, out.str(), err.str()};
}

TEST(ImportOptions, InfoOfFilesFromElsewhere) {
  zet::testing::TempDir dir;
  const std::string csv = dir.Write("star.csv",
                                    "JD,V,C1\n2460320.25,12.8204,11.4535\n"
                                    "2460320.26,NaN,11.4\n");
  const std::string dat = dir.Write("star.dat",
                                    "JD,V,C1\n2460320.25,12.8204,11.4535\n"
                                    "2460320.26,12.9,11.4\n");
  const std::string own = dir.Write("own.dat", "1.5 10.0\n2.5 10.5\n");
  struct Case {
    std::vector<std::string> Args;
    int Status;
    std::vector<std::string> Says;  // in standard output, or in standard error when refused
  };
  const std::vector<Case> cases = {
      {{"info", csv},
       0,
       {"time scale: JD\n", "channel 1: V  present 1  absent 1  marked\n",
        "channel 2: C1  present 2  absent 0\n", "read: " + csv + ": delimited table"}},
      {{"info", "--columns", "C1", csv}, 0, {"channels: 1\n", "channel 1: C1  present 2"}},
      {{"info", "--time", "2", "--columns", "3", csv},
       0,
       {"time: 12.8204 .. 12.8204\n", "channel 1: C1  present 1", "rows without a time"}},
      {{"info", dat}, 2, {"--delimited reads it as one"}},
      {{"info", "--delimited", dat}, 0, {"channel 2: C1  present 2  absent 0\n"}},
      {{"info", "--time-scale", "HJD_UTC-2400000", own}, 0, {"time scale: HJD_UTC - 2400000\n"}},
      {{"info", "--time-scale", "BTJD", csv}, 0, {"time scale: JD\n"}},
      {{"info", "--time-scale", "GPS", own}, 2, {"--time-scale"}},
      {{"info", "--flux", "kepler", own}, 2, {"--flux"}},
      {{"info", "--columns", "B", csv}, 1, {"no column \"B\""}},
  };
  for (const Case& c : cases) {
    const Ran run = Batch(c.Args);
    EXPECT_EQ(run.Status, c.Status) << c.Args[1] << "\n" << run.Err;
    for (const std::string& part : c.Says)
      EXPECT_NE((c.Status == 0 ? run.Out : run.Err).find(part), std::string::npos)
          << part << "\n"
          << run.Out << run.Err;
  }
  // The system's own files say nothing of a time scale, as before.
  EXPECT_EQ(Batch({"info", own}).Out.find("time scale"), std::string::npos);
}

TEST(ImportOptions, ASavedSurveyKeepsItsBandsAsCaptions) {
  zet::testing::TempDir dir;
  const std::string csv = dir.Write("aavso.csv",
                                    "JD,Magnitude,Uncertainty,Band\n2460320.25,12.82,0.01,V\n"
                                    "2460320.25,13.41,0.02,B\n2460320.30,<13.5,,V\n");
  const Ran run = Batch({"save", csv, "-o", dir / "out.dat"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  const Ran info = Batch({"info", dir / "out.dat"});
  EXPECT_NE(info.Out.find("rows: 1\nchannels: 2\n"), std::string::npos) << info.Out;
}

// Every command that loads a table, with the arguments that take it as far as the load.
std::vector<std::vector<std::string>> LoadingCommands(const std::string& file,
                                                      const std::string& out) {
  const std::vector<std::string> site = {"--ra",        "10:00:00", "--dec",      "+20:00:00",
                                         "--longitude", "1",        "--latitude", "50"};
  std::vector<std::string> airmass = {"airmass", file, "-o", out};
  airmass.insert(airmass.end(), site.begin(), site.end());
  std::vector<std::string> extinction = {"extinction", file, "--catalogue", file, "-o", out};
  extinction.insert(extinction.end(), site.begin(), site.end());
  return {
      {"info", file},
      {"save", file, "-o", out},
      {"export-aavso", file, "--observer", "XYZ", "--star", "S", "--filter", "V", "-o", out},
      {"fit", file},
      {"periodogram", file},
      {"periodogram", file, file + "2.dat"},
      {"means", file, "--geometric", "-o", out},
      {"comparison", file, "--weights"},
      {"barycentric", file, "--ra", "10:00:00", "--dec", "+20:00:00", "-o", out},
      {"fold", file, "--period", "1", "--epoch", "0", "-o", out},
      {"refine", file, "--period", "1"},
      {"frequencies", file},
      {"extrema", file},
      airmass,
      extinction,
      {"transform", file, "--negate-time", "-o", out},
#ifdef ZET_PLOT_COMMAND
      {"plot", file, "-o", out + ".jpg"},
#endif
  };
}

TEST(ImportOptions, EveryLoadingCommandRefusesADelimitedDatAndReadsItWithTheOption) {
  zet::testing::TempDir dir;
  const std::string dat = dir.Write("star.dat",
                                    "JD,V,C1\n2460320.25,12.8204,11.4535\n"
                                    "2460320.26,12.9,11.4\n");
  // fit and refine write their reports where they run.
  const zet::testing::CurrentFolder here(dir.Path());
  for (std::vector<std::string> args : LoadingCommands(dat, dir / "out")) {
    const Ran refused = Batch(args);
    EXPECT_EQ(refused.Status, 2) << args[0] << "\n" << refused.Err;
    EXPECT_NE(refused.Err.find(dat + ": a table of names"), std::string::npos) << refused.Err;
    EXPECT_NE(refused.Err.find("--delimited reads it as one"), std::string::npos) << refused.Err;
    // With the option the load goes on: whatever the command then says, not this refusal.
    args.push_back("--delimited");
    const Ran read = Batch(args);
    EXPECT_EQ(read.Err.find("--delimited"), std::string::npos) << args[0] << "\n" << read.Err;
  }
}

TEST(ImportOptions, EveryLoadingCommandTakesThemAndSaysSoInItsHelp) {
  zet::testing::TempDir dir;
  const std::string own = dir.Write("own.dat", "1.5 10.0\n2.5 10.5\n");
  std::vector<std::string> loading;
  for (std::vector<std::string> args : LoadingCommands(own, dir / "out")) {
    loading.push_back(args[0]);
    // A bad import value is refused by the one check, whatever the command.
    args.insert(args.end(), {"--flux", "kepler"});
    const Ran run = Batch(args);
    EXPECT_EQ(run.Status, 2) << args[0];
    EXPECT_NE(run.Err.find("--flux: pdcsap or sap"), std::string::npos) << args[0] << run.Err;
  }
  for (const SubCommand& command : SubCommands()) {
    const bool loads = std::find(loading.begin(), loading.end(), command.Name) != loading.end();
    EXPECT_EQ(std::string(command.Help).find(ImportOptionsHelp) != std::string::npos, loads)
        << command.Name;
  }
}

TEST(ImportOptions, TheFieldsAreCheckedOnceAndGiveTheirRequestBack) {
  struct Case {
    formats::ImportFields Fields;
    std::string Refused;  // the field, or empty when taken
  };
  auto fields = [](auto set) {
    formats::ImportFields f;
    set(f);
    return f;
  };
  const std::vector<Case> cases = {
      {fields([](auto& f) { f.Columns = "V,,C1"; }), "columns"},
      {fields([](auto& f) { f.Columns = "V,"; }), "columns"},
      {fields([](auto& f) { f.Flux = "PDC"; }), "flux"},
      {fields([](auto& f) { f.QualityMask = "-1"; }), "quality-mask"},
      {fields([](auto& f) { f.QualityMask = "0x10"; }), "quality-mask"},
      {fields([](auto& f) { f.Scale = "TAI"; }), "time-scale"},
      {fields([](auto&) {}), ""},
      {fields([](auto& f) {
         f.Time = "hjd";
         f.Columns = "mag,2";
         f.Band = "filtercode";
         f.Object = "oid";
         f.Flux = "sap";
         f.QualityMask = "175";
         f.Scale = "HJD_UTC - 2400000";
         f.Errors = f.Delimited = true;
       }),
       ""},
  };
  for (const Case& c : cases) {
    const auto parsed = formats::ParseImportFields(c.Fields);
    if (!c.Refused.empty()) {
      ASSERT_TRUE(std::holds_alternative<formats::ImportRefusal>(parsed)) << c.Refused;
      EXPECT_EQ(std::get<formats::ImportRefusal>(parsed).Field, c.Refused);
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<formats::ImportRequest>(parsed));
    const formats::ImportRequest& request = std::get<formats::ImportRequest>(parsed);
    EXPECT_EQ(formats::ImportFieldsOf(request), c.Fields);
  }
  const auto sap = formats::ParseImportFields(fields([](auto& f) {
    f.Flux = "sap";
    f.Columns = "mag,2";
    f.QualityMask = "175";
    f.Scale = "BTJD";
  }));
  const auto& request = std::get<formats::ImportRequest>(sap);
  EXPECT_EQ(request.Flux, formats::FluxColumn::Sap);
  EXPECT_EQ(request.Columns, (std::vector<std::string>{"mag", "2"}));
  EXPECT_EQ(request.QualityMask, 175u);
  EXPECT_EQ(request.Scale, table::ParseTimeScale("BJD_TDB - 2457000"));
}

TEST(ImportOptions, ThePeriodogramReadsTheColumnsChosenInOneAndInManyFiles) {
  zet::testing::TempDir dir;
  // Channel "flat" is constant; "wave" repeats every 2 days.
  std::string text = "time,flat,wave\n";
  for (int i = 0; i < 80; ++i) {
    const double t = 0.37 * i;
    char line[96];
    std::snprintf(line, sizeof line, "%.4f,%.3f,%.6f\n", t, 10.0 + 0.001 * (i % 3),
                  12 + 0.5 * std::sin(2 * 3.14159265358979 * t / 2));
    text += line;
  }
  const std::string one = dir.Write("one.csv", text);
  const std::string two = dir.Write("two.csv", text);
  // The nights of a list are the system's own files: no import option applies to them.
  const Ran batch =
      Batch({"periodogram", "--batch", dir.Write("list.obs", "one 5\n"), "--columns", "wave"});
  EXPECT_EQ(batch.Status, 2);
  EXPECT_NE(batch.Err.find("the import options are for data files, not --batch"), std::string::npos)
      << batch.Err;
  // Without --columns channel 1 would be "flat", which has no such peak.
  for (const std::vector<std::string>& files :
       {std::vector<std::string>{one}, std::vector<std::string>{one, two}}) {
    std::vector<std::string> args = {
        "periodogram",   "--columns", "wave",    "--pmin", "1.2",         "--pmax", "5",
        "--frequencies", "400",       "--trend", "0",      "--harmonics", "1"};
    args.insert(args.end(), files.begin(), files.end());
    const Ran run = Batch(args);
    ASSERT_EQ(run.Status, 0) << run.Err;
    for (const std::string& file : files)
      EXPECT_NE(
          run.Err.find((files.size() > 1 ? file + ": " : "") + "highest peak: period 2.003004506"),
          std::string::npos)
          << run.Err;
  }
}

}  // namespace
}  // namespace zet::cli
