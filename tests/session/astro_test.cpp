#include "session/astro.h"

#include <gtest/gtest.h>

#include <limits>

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

}  // namespace
}  // namespace zet::session
