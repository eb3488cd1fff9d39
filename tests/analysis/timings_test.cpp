#include "analysis/timings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "analysis/timing_run.h"
#include "analysis/timing_windows.h"
#include "simulated_eclipse.h"
#include "support/near.h"
#include "support/one_channel_table.h"
#include "support/temp_dir.h"

namespace zet::analysis {
namespace {

using zet::testing::Near;

// Epochs and O-C against T0 = 100, P = 2 (Q as given): secondaries at half cycles or the given
// phase, measured from that epoch.
TEST(AssignEpoch, GivesHalfCyclesToSecondaries) {
  struct Case {
    Real Time;
    TimingKind Kind;
    Real Phase;
    Real Q;
    Real Epoch;
    Real OMinusC;
  };
  const Case cases[] = {
      {120.6L, TimingKind::Primary, 0.5L, 0, 10, 0.6L},
      {121.4L, TimingKind::Primary, 0.5L, 0, 11, -0.6L},
      {121.04L, TimingKind::Secondary, 0.5L, 0, 10.5L, 0.04L},
      {120.96L, TimingKind::Secondary, 0.5L, 0, 10.5L, -0.04L},
      {120.84L, TimingKind::Secondary, 0.4L, 0, 10.4L, 0.04L},
      {120.2L, TimingKind::Maximum, 0.5L, 0, 10, 0.2L},
      {99.02L, TimingKind::Secondary, 0.5L, 0, -0.5L, 0.02L},
      // T_E(10.5) = 100 + 21 + 0.001 * 110.25.
      {121.2L, TimingKind::Secondary, 0.5L, 0.001L, 10.5L, 0.2L - 0.11025L},
  };
  for (const Case& c : cases) {
    Timing t;
    t.Time = c.Time;
    t.Kind = c.Kind;
    AssignEpoch(t, MakePhaseElements(2, 100, c.Q), c.Phase);
    EXPECT_TRUE(t.HasEpoch);
    EXPECT_EQ(t.Epoch, c.Epoch) << static_cast<double>(c.Time);
    EXPECT_TRUE(Near(t.OMinusC, c.OMinusC, 1e-12L)) << static_cast<double>(c.Time);
  }
  Timing none;
  none.Time = 5;
  AssignEpoch(none, MakePhaseElements(0, 100, 0), 0.5L);
  EXPECT_FALSE(none.HasEpoch);
}

TEST(NearestMinimumKind, TakesTheNearerPhase) {
  const PhaseElements elements = MakePhaseElements(2, 100, 0);
  EXPECT_EQ(NearestMinimumKind(elements, 0.5L, 101.1L), TimingKind::Secondary);
  EXPECT_EQ(NearestMinimumKind(elements, 0.5L, 101.9L), TimingKind::Primary);
  EXPECT_EQ(NearestMinimumKind(elements, 0.5L, 100.4L), TimingKind::Primary);
  EXPECT_EQ(NearestMinimumKind(elements, 0.3L, 100.4L), TimingKind::Secondary);
}

TEST(TimingsTable, ReadsBackEveryColumnInBothForms) {
  std::vector<Timing> timings(2);
  timings[0] = {
      2459000.123456789L, 0.00012L, TimingKind::Primary, 3, -0.0011L, "kvw", "a b.dat", true, true};
  timings[1] = {2459001.52L, 0.0003L, TimingKind::Secondary, 3.5L, 0.002L, "polynomial", "x.dat",
                true,        true};
  const table::TimeScale scale{table::TimeStandard::Tdb, table::TimeReference::Barycentric,
                               2457000};
  const formats::ColumnTable columns = TimingsTableOf(timings, scale);
  for (const bool csv : {false, true}) {
    const std::string text =
        csv ? formats::CsvColumnText(columns) : formats::EcsvColumnText(columns);
    const TimingList read = ReadTimingsText(text, "other");
    ASSERT_EQ(read.Timings.size(), 2u) << text;
    ASSERT_TRUE(read.Scale);
    EXPECT_EQ(*read.Scale, scale);
    for (int k = 0; k < 2; ++k) {
      EXPECT_EQ(read.Timings[k].Time, timings[k].Time);
      EXPECT_EQ(read.Timings[k].Error, timings[k].Error);
      EXPECT_EQ(read.Timings[k].Kind, timings[k].Kind);
      EXPECT_EQ(read.Timings[k].Epoch, timings[k].Epoch);
      EXPECT_EQ(read.Timings[k].OMinusC, timings[k].OMinusC);
      EXPECT_EQ(read.Timings[k].Method, timings[k].Method);
      EXPECT_EQ(read.Timings[k].Source, timings[k].Source) << text;
    }
  }
  EXPECT_NE(formats::EcsvColumnText(columns).find(
                "time error kind epoch o_c method source\r\n"
                "2459000.123456789 0.00012 primary 3 -0.0011 kvw \"a b.dat\"\r\n"),
            std::string::npos)
      << formats::EcsvColumnText(columns);
}

TEST(TimingsTable, ReadsPlainListsOfTwoOrThreeColumns) {
  const std::string text =
      "# from the literature\n"
      "2455000.2000 0.0002\n"
      "2455000.6010,0.0003,s\n"
      "2455001.0 0.0001 maximum\n"
      "2455002.0 0.0001 sideways\n"
      "not a timing\n"
      "2454040.2e439 0.00029 p\n"  // finite only in extended precision: no time
      "2455003.0 1e400\n";
  const TimingList read = ReadTimingsText(text, "lit.txt");
  ASSERT_EQ(read.Timings.size(), 3u);
  EXPECT_EQ(read.Skipped, 4);
  EXPECT_FALSE(read.Scale);
  EXPECT_FALSE(read.Timings[0].KindKnown);
  EXPECT_TRUE(read.Timings[1].KindKnown);
  EXPECT_EQ(read.Timings[1].Kind, TimingKind::Secondary);
  EXPECT_EQ(read.Timings[2].Kind, TimingKind::Maximum);
  EXPECT_EQ(read.Timings[1].Error, 0.0003L);
  EXPECT_EQ(read.Timings[0].Source, "lit.txt");
  EXPECT_FALSE(read.Timings[0].HasEpoch);
}

// Ten eclipses, primaries at 0.2 + k and secondaries at 0.7 + k, sampled every 0.002.
table::ObservationTable EclipsingTable() {
  std::vector<long double> times, values;
  for (int i = 0; i <= 5000; ++i) {
    const Real t = i * 0.002L;
    Real phase = std::fmod(t - 0.2L, 1.0L);
    if (phase < 0) phase += 1;
    const Real primary = std::min(phase, 1 - phase), secondary = std::fabs(phase - 0.5L);
    times.push_back(t);
    values.push_back(10 + 0.8L * std::exp(-0.5L * std::pow(primary / 0.02L, 2)) +
                     0.3L * std::exp(-0.5L * std::pow(secondary / 0.02L, 2)));
  }
  return zet::testing::OneChannel(times, values);
}

TEST(WindowsAroundEphemeris, PlacesAWindowAtEveryPredictedEvent) {
  const table::ObservationTable table = EclipsingTable();
  const PhaseElements elements = MakePhaseElements(1, 0.2L, 0);
  const WindowList primaries = WindowsAroundEphemeris(table, elements, 0.05L, std::nullopt);
  EXPECT_EQ(primaries.Windows.size(), 10u);
  const WindowList both = WindowsAroundEphemeris(table, elements, 0.05L, 0.5L);
  ASSERT_EQ(both.Windows.size(), 20u);
  EXPECT_EQ(both.Windows[1].Kind, TimingKind::Secondary);
  EXPECT_TRUE(Near(both.Windows[1].Centre, 0.7L, 1e-15L));
  EXPECT_EQ(both.Windows[1].Rows.First, 326);  // t = 0.65
  EXPECT_EQ(both.Windows[1].Rows.Last, 376);   // t = 0.75
  // Windows that reach past the data's ends keep the points inside; one that holds too few is
  // named.
  const WindowList wide =
      WindowsAroundEphemeris(table, MakePhaseElements(1, 0.001L, 0), 0.005L, std::nullopt);
  ASSERT_EQ(wide.TooFew.size(), 1u);
  EXPECT_EQ(wide.TooFew[0], "window -0.004 to 0.006 (rows 1 to 4) holds 4 points");
}

TEST(ReadTimingWindows, RecognisesRowsAndTimes) {
  const table::ObservationTable table = EclipsingTable();
  zet::testing::TempDir dir;
  struct Case {
    const char* Text;
    IntervalForm Form;
    std::vector<std::pair<int, int>> Rows;
    int Skipped;
    int TooFew;
  };
  const Case cases[] = {
      {"51 0.1 151\r\n301 0.6 401\r\n", IntervalForm::Rows, {{51, 151}, {301, 401}}, 0, 0},
      {"0.0999 0.3001\n0.7501 0.6499\n0.2 0.201\n",
       IntervalForm::Times,
       {{51, 151}, {326, 376}},
       0,
       1},
      {"0.0999 0.3001\n51 0.1 151\nwords\n", IntervalForm::Times, {{51, 151}}, 2, 0},
      {"51 0.1 151\n0.1 0.3\n", IntervalForm::Rows, {{51, 151}}, 1, 0},
  };
  for (const Case& c : cases) {
    dir.Write("list", c.Text);
    const WindowList list = ReadTimingWindows(dir.Path() / "list", table);
    EXPECT_EQ(list.Form, c.Form) << c.Text;
    ASSERT_EQ(list.Windows.size(), c.Rows.size()) << c.Text;
    for (std::size_t k = 0; k < c.Rows.size(); ++k) {
      EXPECT_EQ(list.Windows[k].Rows.First, c.Rows[k].first) << c.Text;
      EXPECT_EQ(list.Windows[k].Rows.Last, c.Rows[k].second) << c.Text;
    }
    EXPECT_EQ(list.Skipped, c.Skipped) << c.Text;
    EXPECT_EQ(static_cast<int>(list.TooFew.size()), c.TooFew) << c.Text;
  }
}

// Both methods on the windows around the predicted events: the kind from the window and the
// direction, the epochs at whole and half cycles, the O-C near 0, on one thread and on four.
TEST(TimeWindows, TimesPrimariesAndSecondariesByBothMethods) {
  const table::ObservationTable table = EclipsingTable();
  const PhaseElements elements = MakePhaseElements(1, 0.2L, 0);
  const WindowList windows = WindowsAroundEphemeris(table, elements, 0.05L, 0.5L);
  FitSettings settings;
  for (const TimingMethod method : {TimingMethod::Polynomial, TimingMethod::Kvw}) {
    TimingRunRequest request;
    request.Local.Elements = elements;
    request.Method = method;
    request.Source = "ecl.dat";
    base::TakeParallelRecord();  // a fresh record for the run on one thread
    const std::vector<WindowTiming> one =
        TimeWindows(table, windows.Windows, request, settings, {1});
    EXPECT_EQ(base::TakeParallelRecord().WidestCall, 1);
    const std::vector<WindowTiming> four =
        TimeWindows(table, windows.Windows, request, settings, {4});
    EXPECT_GT(base::TakeParallelRecord().WidestCall, 1);
    ASSERT_EQ(one.size(), 20u);
    for (std::size_t k = 0; k < one.size(); ++k) {
      ASSERT_TRUE(one[k].Timed) << MethodName(method) << " " << k;
      const Timing& t = *one[k].Timed;
      EXPECT_EQ(t.Kind, k % 2 ? TimingKind::Secondary : TimingKind::Primary);
      EXPECT_EQ(t.Epoch, static_cast<Real>(k / 2) + (k % 2 ? 0.5L : 0));
      EXPECT_TRUE(Near(t.OMinusC, 0, 2e-4L)) << MethodName(method) << " " << k;
      EXPECT_EQ(t.Method, MethodName(method));
      EXPECT_EQ(t.Source, "ecl.dat");
      EXPECT_EQ(one[k].Lines, four[k].Lines);
      EXPECT_EQ(four[k].Timed->Time, t.Time);
    }
  }
}

// Light maxima of a pulsating star in magnitudes (the smaller value), and the same curve in
// fluxes, where the larger value is the maximum.
TEST(TimeWindows, AMaximumOfTheLightIsAMaximum) {
  std::vector<long double> times, mags, fluxes;
  for (int i = 0; i <= 400; ++i) {
    times.push_back(i * 0.005L);
    mags.push_back(12 - 0.3L * std::cos(2 * 3.14159265358979323846L * (times.back() - 0.5L)));
    fluxes.push_back(-mags.back());
  }
  for (const bool flux : {false, true}) {
    table::ObservationTable table = zet::testing::OneChannel(times, flux ? fluxes : mags);
    table.Values = flux ? table::ValueKind::Flux : table::ValueKind::Magnitude;
    const WindowList windows =
        WindowsAroundEphemeris(table, MakePhaseElements(1, 0.5L, 0), 0.1L, std::nullopt);
    TimingRunRequest request;
    request.Local.Elements = MakePhaseElements(1, 0.5L, 0);
    request.Method = TimingMethod::Kvw;
    const std::vector<WindowTiming> timed = TimeWindows(table, windows.Windows, request, {}, {1});
    ASSERT_EQ(timed.size(), 2u);
    for (const WindowTiming& w : timed) {
      ASSERT_TRUE(w.Timed);
      EXPECT_EQ(w.Timed->Kind, TimingKind::Maximum) << flux;
    }
  }
}

}  // namespace
}  // namespace zet::analysis
