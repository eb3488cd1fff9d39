#include "session/astro.h"

#include <gtest/gtest.h>

#include <limits>

#include "support/near.h"
#include "support/temp_dir.h"

namespace zet::session {
namespace {

TEST(BarycentricRequest, FieldsGoThroughTheDialogRule) {
  struct Case {
    astro::CoordinateFields Fields;
    bool Accepted;
    long double RightAscension, Declination;
  };
  const Case cases[] = {
      {{"19", "13", "54.6", "+12", "18", "00"}, true, 19 + (13 + 54.6L / 60) / 60, 12.3L},
      {{"01", "30", "00", "-00", "30", "00"}, true, 1.5L, -0.5L},
      {{"01", "30", "0,5", "+01", "00", "00"}, true, 1.5L + 0.5L / 3600, 1},
      {{"01", "3x", "00", "+01", "00", "00"}, false, 0, 0},
      {{"01", "30", "00", "+01", "", "00"}, false, 0, 0},
  };
  for (const Case& c : cases) {
    const auto request = BarycentricRequestOf(c.Fields, true, false);
    ASSERT_EQ(std::holds_alternative<BarycentricRequest>(request), c.Accepted) << c.Fields[1];
    if (!c.Accepted) {
      EXPECT_EQ(std::get<std::string>(request), astro::InvalidCoordinatesMessage);
      continue;
    }
    const BarycentricRequest& accepted = std::get<BarycentricRequest>(request);
    EXPECT_NEAR(static_cast<double>(accepted.Star.RightAscension),
                static_cast<double>(c.RightAscension), 1e-12);
    EXPECT_NEAR(static_cast<double>(accepted.Star.Declination), static_cast<double>(c.Declination),
                1e-9);
    EXPECT_TRUE(accepted.ToGeocentric);
    EXPECT_FALSE(accepted.Precise);
  }
}

TEST(ConvertTimes, AFailedRowStopsTheConversionAndRefuses) {
  Workspace work;
  work.Table.ReserveRows(3);
  work.Table.RowCount = 3;
  work.Table.Time[1] = 55000.5L;
  work.Table.Time[2] = std::numeric_limits<long double>::quiet_NaN();
  work.Table.Time[3] = 55001.5L;
  const BarycentricRequest request{{19.2L, 12.3L}, false, false};
  const Outcome failed = ConvertTimes(work, request);
  EXPECT_EQ(failed.Refusal, "Error in Barycentric correction");
  EXPECT_EQ(failed.Changed, unsigned{Nothing});
  EXPECT_NE(work.Table.Time[1], 55000.5L) << "the rows before it keep their new times";
  EXPECT_EQ(work.Table.Time[3], 55001.5L);

  work.Table.Time[2] = 55001;
  const Outcome done = ConvertTimes(work, request);
  EXPECT_FALSE(done.Refused());
  EXPECT_EQ(done.Changed, unsigned{View});
  EXPECT_NE(work.Table.Time[3], 55001.5L);
}

// A lookup that answers from a table of names and counts its calls.
struct FakeService {
  int Calls = 0;
  astro::LookupResult operator()(const std::string& name) {
    ++Calls;
    astro::LookupResult result;
    result.ReplyReceived = true;
    if (name == "R Leo") {
      result.Outcome.Name = "R Leo";
      result.Outcome.CoordinateText = "09 47 33.48 +11 25 43.6";
    } else {
      result.Outcome.Name = name;
      result.Outcome.Status = astro::NotFoundText;
    }
    return result;
  }
};

TEST(ResolveStar, TheListAnswersFirstThenTheService) {
  struct Case {
    const char* Typed;
    bool FromList;
    int Calls;
    const char* Status;
    bool Added;
  };
  const Case cases[] = {
      {"T Cep\t21 09 31.78 +68 29 27.2", true, 0, "", false},  // an item as the list shows it
      {"T Cep", true, 0, "", false},                           // the name of one
      {"R Leo", false, 1, "", true},
      {"Zeta Nowhere", false, 1, astro::NotFoundText, false},
      {"abc", false, 0, astro::NameTooShortText, false},
  };
  for (const Case& c : cases) {
    std::vector<std::string> list{"T Cep\t21 09 31.78 +68 29 27.2"};
    FakeService service;
    const StarLookup lookup =
        ResolveStar(list, c.Typed, [&](const std::string& name) { return service(name); });
    EXPECT_EQ(lookup.FromList, c.FromList) << c.Typed;
    EXPECT_EQ(service.Calls, c.Calls) << c.Typed;
    EXPECT_EQ(lookup.Reply.Status, c.Status) << c.Typed;
    EXPECT_EQ(lookup.Added, c.Added) << c.Typed;
    EXPECT_EQ(list.size(), c.Added ? 2u : 1u) << c.Typed;
    if (c.FromList) {
      EXPECT_EQ(lookup.Reply.Name, "T Cep");
      EXPECT_EQ(lookup.Reply.CoordinateText, "21 09 31.78 +68 29 27.2");
    }
    if (c.Added) {
      EXPECT_EQ(list.back(), astro::StarsListItem("R Leo", "09 47 33.48 +11 25 43.6"));
    }
  }
}

TEST(KeepStarsList, WritesTheListOrSaysThereIsNoPlace) {
  zet::testing::TempDir dir;
  const std::vector<std::string> list{"b\t2", "A\t1"};
  const Outcome kept = KeepStarsList({"", dir / "zet_stars.ini"}, list);
  EXPECT_EQ(kept.FilesWritten, std::vector<std::string>{dir / "zet_stars.ini"});
  EXPECT_EQ(astro::ReadStarsList(dir / "zet_stars.ini"),
            (std::vector<std::string>{"A\t1", "b\t2"}));
  const Outcome nowhere = KeepStarsList({}, list);
  EXPECT_TRUE(nowhere.FilesWritten.empty());
  EXPECT_EQ(nowhere.Notes, std::vector<std::string>{"no folder for zet_stars.ini; not kept"});
}

// The same instant, JD_UTC 2458438.48, in the offsets a table may hold it in: every form gives
// the same reduced barycentric time, and the result says its scale.
TEST(ConvertTimes, KnownScalesAreConvertedFromTheirOffsetAndSayWhatTheyBecame) {
  struct Case {
    const char* Scale;
    long double Time;
    bool Precise;
    const char* Result;
  };
  const Case cases[] = {
      {"JD_UTC", 2458438.48L, false, "BJD_UTC - 2400000"},
      {"MJD_UTC", 58437.98L, false, "BJD_UTC - 2400000"},
      {"JD_UTC - 2400000", 58438.48L, false, "BJD_UTC - 2400000"},
      {"JD - 2450000", 8438.48L, true, "BJD_TDB - 2400000"},
      {"JD_UTC", 2458438.48L, true, "BJD_TDB - 2400000"},
  };
  Workspace reference;
  reference.Table.ReserveRows(1);
  reference.Table.RowCount = 1;
  for (const bool precise : {false, true}) {
    reference.Table.Time[1] = 58438.48L;
    ConvertTimes(reference, {{19.2L, 12.3L}, false, precise});
    const long double expected = reference.Table.Time[1];
    for (const Case& c : cases) {
      if (c.Precise != precise) continue;
      Workspace work;
      work.Table.ReserveRows(1);
      work.Table.RowCount = 1;
      work.Table.Time[1] = c.Time;
      work.Table.Times = *table::ParseTimeScale(c.Scale);
      const Outcome outcome = ConvertTimes(work, {{19.2L, 12.3L}, false, precise});
      ASSERT_FALSE(outcome.Refused()) << c.Scale << ": " << outcome.Refusal;
      EXPECT_TRUE(zet::testing::Near(work.Table.Time[1], expected, 1e-9L)) << c.Scale;
      EXPECT_EQ(table::TimeScaleText(work.Table.Times), c.Result) << c.Scale;
    }
  }
}

TEST(ConvertTimes, RefusesTimesTheConversionDoesNotTakeAndLeavesThemAsTheyWere) {
  struct Case {
    const char* Scale;
    bool ToGeocentric;
    bool Precise;
    const char* Refusal;
  };
  const Case cases[] = {
      {"BTJD", false, false, "the times are already barycentric (BJD_TDB - 2457000)"},
      {"BJD_UTC - 2400000", false, true, "the times are already barycentric (BJD_UTC - 2400000)"},
      {"HJD", false, false, "heliocentric times are not converted (HJD)"},
      {"MJD_UTC", true, false, "the times are not barycentric (MJD_UTC)"},
      {"JD_TDB", false, true, "the conversion takes JD_UTC (JD_TDB)"},
      {"BTJD", true, false, "the conversion takes BJD_UTC (BJD_TDB - 2457000)"},
      {"BJD_UTC", true, true, "the conversion takes BJD_TDB (BJD_UTC)"},
  };
  for (const Case& c : cases) {
    Workspace work;
    work.Table.ReserveRows(1);
    work.Table.RowCount = 1;
    work.Table.Time[1] = 1437.98L;
    work.Table.Times = *table::ParseTimeScale(c.Scale);
    const table::TimeScale before = work.Table.Times;
    const Outcome outcome = ConvertTimes(work, {{19.2L, 12.3L}, c.ToGeocentric, c.Precise});
    EXPECT_EQ(outcome.Refusal, c.Refusal) << c.Scale;
    EXPECT_EQ(work.Table.Time[1], 1437.98L) << c.Scale;
    EXPECT_EQ(work.Table.Times, before) << c.Scale;
  }
}

TEST(ConvertTimes, ThereAndBackOnAKnownScaleEndsOnJulianDatesInUtc) {
  Workspace work;
  work.Table.ReserveRows(1);
  work.Table.RowCount = 1;
  work.Table.Time[1] = 58437.98L;
  work.Table.Times = *table::ParseTimeScale("MJD_UTC");
  ASSERT_FALSE(ConvertTimes(work, {{19.2L, 12.3L}, false, false}).Refused());
  ASSERT_FALSE(ConvertTimes(work, {{19.2L, 12.3L}, true, false}).Refused());
  EXPECT_EQ(table::TimeScaleText(work.Table.Times), "JD_UTC - 2400000");
  EXPECT_TRUE(zet::testing::Near(work.Table.Time[1], 58438.48L, 1e-6L));
}

}  // namespace
}  // namespace zet::session
