// Every computation that takes a thread budget, run on one thread and on several over the same
// input: the results are the same bytes, one thread starts no thread, and several really run
// side by side (otherwise the comparison would prove nothing). The view's test binary is the
// one that links every layer with a kernel.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/channel_points.h"
#include "analysis/extremum_search.h"
#include "analysis/nightly_means.h"
#include "analysis/periodogram.h"
#include "analysis/polynomial_fit.h"
#include "astro/air_mass.h"
#include "astro/barycentric.h"
#include "astro/precise_barycentric.h"
#include "base/text_file.h"
#include "base/thread_pool.h"
#include "reduction/comparison_report.h"
#include "reduction/light_curve.h"
#include "reduction/parallel_lines.h"
#include "reduction/weight_determination.h"
#include "support/current_folder.h"
#include "support/temp_dir.h"
#include "table/data_file_writer.h"
#include "table/document.h"
#include "table/night_file.h"
#include "transforms/colour_channels.h"
#include "transforms/data_transforms.h"
#include "view/binning_overlay_renderer.h"
#include "view/fit_overlay_renderer.h"
#include "view/pictures_renderer.h"
#include "view/scaling.h"
#include "view_test_support.h"

namespace zet {
namespace {

using base::Parallelism;
using base::Real;
using table::ObservationTable;

// Exact texts of numbers (a long double's padding bytes are not part of its value).
void Add(std::string& out, Real x) {
  char text[64];
  std::snprintf(text, sizeof text, "%La ", x);
  out += text;
}
template <typename Values>
void AddAll(std::string& out, const Values& values) {
  for (const auto& x : values) Add(out, static_cast<Real>(x));
  out += "\n";
}
void AddFlags(std::string& out, const std::vector<std::uint8_t>& flags) {
  out.append(reinterpret_cast<const char*>(flags.data()), flags.size());
  out += "\n";
}

std::string TableBytes(const ObservationTable& table, int cursorRow = 0) {
  std::string out = std::to_string(table.RowCount) + " " + std::to_string(table.ShownChannels) +
                    " " + std::to_string(cursorRow) + "\n";
  const auto rows = [&](const std::vector<Real>& column) {
    return std::vector<Real>(column.begin(), column.begin() + table.RowCount + 1);
  };
  AddAll(out, rows(table.Time));
  AddAll(out, rows(table.SavedTime));
  for (int c = 1; c <= table.ShownChannels; ++c) {
    AddAll(out, rows(table.Channels[c].Value));
    AddFlags(out,
             std::vector<std::uint8_t>(table.Channels[c].PointFlag.begin(),
                                       table.Channels[c].PointFlag.begin() + table.RowCount + 1));
  }
  return out;
}

// Every file of the folder, by name.
std::string AllFiles(const testing::TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  std::string out;
  for (const std::string& name : names)
    out += name + ":\n" + base::ReadFileText(dir / name, 1 << 26);
  return out;
}

std::string Files(const testing::TempDir& dir, const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& name : names)
    out += name + ":\n" + base::ReadFileText(dir / name, 1 << 26);
  return out;
}

// A night of `rows` observations in four channels (a few absent, a few exactly 0): times in
// increasing order, shuffled, or with runs of equal times.
enum class Order { Increasing, Shuffled, EqualRuns };
ObservationTable Night(int rows, Order order = Order::Increasing, int channels = 4) {
  std::mt19937_64 random(17);
  std::normal_distribution<double> noise(0, 0.01);
  ObservationTable table;
  table.ReserveRows(rows);
  for (int c = 1; c <= channels; ++c) table.UseChannel(c);
  table.RowCount = rows;
  table.ChannelCount = table.ShownChannels = channels;
  std::vector<int> place(rows);
  std::iota(place.begin(), place.end(), 0);
  if (order != Order::Increasing) std::shuffle(place.begin(), place.end(), random);
  for (int r = 1; r <= rows; ++r) {
    const int k = place[r - 1];
    const Real t = 2459000.3L + (order == Order::EqualRuns ? k / 4 : k) * 0.0004L;
    table.Time[r] = table.SavedTime[r] = t;
    const Real common = 0.2L * std::sin(t * 40) + noise(random);
    for (int c = 1; c <= channels; ++c) {
      const bool absent = (k * 7 + c) % 97 == 0;
      table.Channels[c].Value[r] = (k * 5 + c) % 211 == 0 ? 0 : 10 + c + common + noise(random);
      table.Channels[c].PointFlag[r] = absent ? 0 : 1;
    }
  }
  return table;
}

analysis::FitSettings TrendAndPeriod() {
  analysis::FitSettings fit;
  fit.PolynomialDegree = 2;
  fit.Period = {0.157L, 3, 7};
  fit.TrigDegree = {3, 0, 0};
  fit.AllChannels = true;
  return fit;
}

analysis::PeriodogramSettings Grid(int frequencies) {
  analysis::PeriodogramSettings grid;
  grid.MinPeriod = 0.05L;
  grid.MaxPeriod = 2;
  grid.TrendDegree = 1;
  grid.HarmonicDegree = 2;
  grid.FrequencyCount = frequencies;
  return grid;
}

struct KernelCase {
  const char* Name;
  // The kernel's result as bytes; `dir` is a fresh folder for the files it writes.
  std::function<std::string(Parallelism threads, const testing::TempDir& dir)> Run;
};

namespace tf = transforms;

// A table transform, as the bytes of its outcome and of the table after it.
KernelCase Transform(const char* name,
                     std::function<tf::TransformOutcome(ObservationTable&, Parallelism)> f) {
  return {name, [f](Parallelism threads, const testing::TempDir&) {
            ObservationTable table = Night(70000);
            const tf::TransformOutcome outcome = f(table, threads);
            return std::to_string(outcome.AbsentCells) + outcome.Message + TableBytes(table);
          }};
}

std::vector<KernelCase> Cases() {
  return {
      {"sort by time, shuffled",
       [](Parallelism threads, const testing::TempDir&) {
         ObservationTable table = Night(70000, Order::Shuffled);
         int cursor = 1234;
         table::SortByTime(table, cursor, threads);
         return TableBytes(table, cursor);
       }},
      {"sort by time, runs of equal times",
       [](Parallelism threads, const testing::TempDir&) {
         ObservationTable table = Night(70000, Order::EqualRuns);
         int cursor = 99;
         table::SortByTime(table, cursor, threads);
         return TableBytes(table, cursor);
       }},
      {"load and write a data file",
       [](Parallelism threads, const testing::TempDir& dir) {
         ObservationTable night = Night(40000, Order::Shuffled);
         table::WriteRequest request;
         request.SaveLastRow = night.RowCount;
         request.Threads = threads;
         // The writer merges and writes; the load reads, sorts and merges again.
         table::WriteTable(night, dir / "night.dat", request);
         ObservationTable table;
         table::DocumentState document;
         table::SessionSettings settings;
         table::OpenDocument(table, document, settings, {dir / "night.dat"}, true, threads);
         table::WriteTable(table, dir / "again.dat", request);
         return TableBytes(table) + Files(dir, {"night.dat", "night.dat.log", "night.dat.lov",
                                                "again.dat", "again.dat.lov"});
       }},
      Transform("lg of every channel",
                [](ObservationTable& t, Parallelism p) {
                  return tf::LgChannels(t, 1, t.ShownChannels, p);
                }),
      Transform("ten to the power of every channel",
                [](ObservationTable& t, Parallelism p) {
                  return tf::Pow10Channels(t, 1, t.ShownChannels, p);
                }),
      Transform("mag to intensity",
                [](ObservationTable& t, Parallelism p) { return tf::MagToIntensity(t, 2, p); }),
      Transform("intensity to mag",
                [](ObservationTable& t, Parallelism p) { return tf::IntensityToMag(t, 3, p); }),
      Transform("zero is bad point",
                [](ObservationTable& t, Parallelism p) { return tf::ZeroIsBadPoint(t, p); }),
      Transform("negated times",
                [](ObservationTable& t, Parallelism p) {
                  int cursor = 7;
                  tf::TransformOutcome outcome = tf::NegateTimes(t, 1, t.RowCount, cursor, p);
                  outcome.AbsentCells = cursor;
                  Add(outcome.Message, outcome.Window->Start);
                  return outcome;
                }),
      Transform("reciprocal times",
                [](ObservationTable& t, Parallelism p) {
                  int cursor = 7;
                  tf::TransformOutcome outcome = tf::ReciprocalTimes(t, 1, t.RowCount, cursor, p);
                  outcome.AbsentCells = cursor;
                  return outcome;
                }),
      Transform("times swapped with channel 1",
                [](ObservationTable& t, Parallelism p) {
                  int cursor = 7;
                  // The swap takes a channel 1 without absent cells only.
                  for (int r = 1; r <= t.RowCount; ++r) t.SetPresent(r, 1, true);
                  tf::SwapTimeAndFirstChannel(t, cursor, p);
                  tf::TransformOutcome outcome;
                  outcome.AbsentCells = cursor;
                  return outcome;
                }),
      Transform("colours from the fits",
                [](ObservationTable& t, Parallelism p) {
                  analysis::FitSettings fit = TrendAndPeriod();
                  analysis::NormalSystem system;
                  analysis::RunFit(t, {1, t.RowCount}, t.ShownChannels, fit, system);
                  return tf::AddFittedColours(t, fit, system, p);
                }),
      {"barycentric times and back",
       [](Parallelism threads, const testing::TempDir&) {
         ObservationTable table = Night(40000);
         const astro::StarCoordinates star{5.5L, 42};
         astro::ConvertBarycentricTimes(table.Time, table.RowCount, star, false, threads);
         std::string out = TableBytes(table);
         astro::ConvertBarycentricTimes(table.Time, table.RowCount, star, true, threads);
         return out + TableBytes(table);
       }},
      {"BJD_TDB times",
       [](Parallelism threads, const testing::TempDir&) {
         // Just over the rows the conversion spreads over threads: ERFA's series are slow.
         ObservationTable table = Night(33000);
         astro::ConvertPreciseTimes(table.Time, table.RowCount, {18.2L, -23}, false, threads);
         return TableBytes(table);
       }},
      {"air mass",
       [](Parallelism threads, const testing::TempDir&) {
         ObservationTable table = Night(40000);
         astro::AirMass airMass;
         const astro::AirMassRun run =
             astro::ComputeAirMass(table, astro::DefaultAirMassCoordinates, airMass, threads);
         return std::to_string(run.BelowHorizon) + TableBytes(table);
       }},
      {"points of a channel",
       [](Parallelism threads, const testing::TempDir&) {
         const ObservationTable table = Night(40000);
         const analysis::ChannelPoints points =
             analysis::GatherChannelPoints(table, {1, table.RowCount}, 2, false, threads);
         std::string out = std::to_string(points.Count) + "\n";
         AddAll(out, points.Time);
         AddAll(out, points.Value);
         AddAll(out, points.Weight);
         return out;
       }},
      {"periodogram of every channel",
       [](Parallelism threads, const testing::TempDir&) {
         const ObservationTable table = Night(3000);
         const analysis::PeriodogramResult result = analysis::ComputePeriodogram(
             table, {1, table.RowCount}, 4, analysis::FitSettings{}, Grid(3000), threads);
         std::string out;
         for (const auto& theta : result.Theta) AddAll(out, theta);
         return out;
       }},
      {"periodogram of channel 1, window by window",
       [](Parallelism threads, const testing::TempDir&) {
         const ObservationTable table = Night(3000);
         analysis::PeriodogramResult head;
         std::string out;
         analysis::ScanThetaWindows(
             table, {1, table.RowCount}, 1, analysis::FitSettings{}, Grid(3000), threads, {}, head,
             [&out](int first, int count, const std::vector<std::vector<Real>>& theta) {
               out += std::to_string(first) + " " + std::to_string(count) + "\n";
               AddAll(out, theta[0]);
               return true;
             });
         AddAll(out, head.S0);
         return out;
       }},
      {"extremum candidates and their thinning",
       [](Parallelism threads, const testing::TempDir&) {
         const ObservationTable table = Night(400);
         const auto candidates =
             analysis::FindExtremumCandidates(table, analysis::SearchMethod::RunningSums, threads);
         std::string out;
         std::vector<analysis::CandidateKey> keys;
         for (const analysis::ExtremumCandidate& c : *candidates) {
           out += analysis::CandidateLine(c) + "\n";
           keys.push_back(
               {std::llround(c.T * 1e6L), std::llround(c.SigmaT * 1e6L), c.Start, c.Window});
         }
         for (const analysis::CandidateKey& k : analysis::CleanCandidates(keys, threads))
           out += std::to_string(k.Start) + " " + std::to_string(k.Window) + "\n";
         return out;
       }},
      {"search extremum lines and kept candidates",
       [](Parallelism threads, const testing::TempDir&) {
         const ObservationTable table = Night(400);
         std::string lines[2];
         analysis::CandidateSink sink;
         sink.Lines = [&lines](int kind, const std::string& text) { lines[kind] += text; };
         sink.Done = [] {};
         const auto found = analysis::SearchExtremum(table, sink, threads, {}, 5000);
         std::string out = lines[0] + lines[1];
         for (const auto& kept : found->Kept)
           for (const analysis::ExtremumCandidate& c : kept) out += analysis::CleanedLine(c) + "\n";
         return out;
       }},
      {"nightly means and the periodogram of every night",
       [](Parallelism threads, const testing::TempDir& dir) {
         const testing::CurrentFolder here(dir.Path());
         ObservationTable table = Night(6000, Order::Increasing, 2);
         for (int r = 1; r <= table.RowCount; ++r) table.Time[r] += (r - 1) / 1500;  // 4 nights
         analysis::WriteNightlyMeans(table, 1, "V", false, threads);
         std::vector<std::string> nights;
         base::LineReader reader("table.obs");
         std::string_view line;
         while (reader.Next(line)) nights.emplace_back(line);
         std::string out = AllFiles(dir);
         for (const std::string& entry : nights) {
           ObservationTable night;
           table::LoadReport report;
           table::ReadNight(table::NightStem(entry) + ".dat", night, report);
           const analysis::PeriodogramResult result = analysis::ComputePeriodogram(
               night, {1, night.RowCount}, 1, analysis::FitSettings{}, Grid(300), threads);
           for (const auto& theta : result.Theta) AddAll(out, theta);
         }
         return out;
       }},
      {"weights, light curve and their reports",
       [](Parallelism threads, const testing::TempDir& dir) {
         ObservationTable table = Night(20000, Order::Increasing, 5);
         table.ChannelMark[1] = true;
         reduction::ComparisonStar star;
         reduction::ComparisonSolution solution;
         const reduction::WeightOutcome weights =
             reduction::DetermineWeights(table, star, solution, threads);
         base::ReplacingFile lc(dir / "lc.dat"), stat(dir / "stat.dat");
         reduction::WriteLightCurveReport(lc, weights.Rows, solution, star, threads);
         reduction::WriteStatReport(stat, weights.Rows, solution, star);
         base::CommitAll({&lc, &stat});
         const reduction::LightCurveOutcome curve =
             reduction::LightCurve(table, star, solution, threads);
         base::ReplacingFile fin(dir / "fin.dat");
         reduction::WriteFinReport(fin, table, star, solution, curve, threads);
         fin.Commit();
         std::string out = weights.Message + "\n";
         AddAll(out, solution.Weight);
         return out + AllFiles(dir) + TableBytes(table);
       }},
      {"report lines",
       [](Parallelism threads, const testing::TempDir& dir) {
         base::ReplacingFile file(dir / "lines.txt");
         reduction::WriteRowLines(file, 1, 300000, threads, [](int row, std::string& out) {
           out += std::to_string(row * 7 % 1000) + "\n";
         });
         file.Commit();
         return Files(dir, {"lines.txt"});
       }},
      {"value ranges and the picture with its overlays",
       [](Parallelism threads, const testing::TempDir&) {
         ObservationTable table = Night(70000);
         view::ViewState view = view::testing::LoadedView(table);
         view.Threads = threads;
         view::Rescale(view, table);
         std::string out;
         AddAll(out, view.ValueMin);
         AddAll(out, view.ValueMax);
         analysis::FitSettings fit = TrendAndPeriod();
         analysis::NormalSystem system;
         analysis::RunFit(table, {1, table.RowCount}, table.ShownChannels, fit, system);
         view::PictureInputs inputs;
         inputs.Channel.Overlays.Fit = view::FitOverlay(fit, system, table.ShownChannels);
         inputs.Channel.Overlays.RunningMeans = view::RunningMeanOverlay(8, 0.01L);
         view::PictureBuffers buffers;
         view::Pictures(buffers, view, table, inputs, QSize(900, 700));
         const QImage& image = buffers.CleanCopy;
         out.append(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
         return out;
       }},
  };
}

TEST(ParallelKernels, SameBytesOnOneThreadAndOnSeveral) {
  for (const KernelCase& c : Cases()) {
    SCOPED_TRACE(c.Name);
    base::TakeParallelRecord();
    std::string one;
    {
      const testing::TempDir dir;
      one = c.Run({1}, dir);
    }
    const base::ParallelRecord alone = base::TakeParallelRecord();
    EXPECT_EQ(alone.ThreadsStarted, 0);
    EXPECT_LE(alone.WidestCall, 1);
    ASSERT_GT(one.size(), 100u);
    for (int threads : {2, 3, 8}) {
      SCOPED_TRACE(threads);
      const testing::TempDir dir;
      const std::string several = c.Run({threads}, dir);
      const base::ParallelRecord record = base::TakeParallelRecord();
      EXPECT_GT(record.WidestCall, 1);
      EXPECT_LE(record.WidestCall, threads);
      EXPECT_TRUE(several == one) << "the results differ from the one-thread result";
    }
  }
}

}  // namespace
}  // namespace zet
