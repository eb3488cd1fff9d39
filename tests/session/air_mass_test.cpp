#include "session/air_mass.h"

#include <gtest/gtest.h>

#include "base/errors.h"
#include "base/text_file.h"
#include "session/prediction.h"
#include "support/temp_dir.h"
#include "table/document.h"

namespace zet::session {
namespace {

class AirMassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string text;
    for (int i = 0; i < 40; ++i)
      text += std::to_string(55000.3 + i * 0.02) + " " + std::to_string(12 + 0.01 * (i % 5)) + " " +
              std::to_string(10 + 0.02 * (i % 3)) + "\n";
    table::OpenDocument(work_.Table, work_.Document, work_.Settings,
                        {dir_.Write("night.dat", text)}, true, work_.Threads);
  }
  zet::testing::TempDir dir_;
  Workspace work_;
};

TEST_F(AirMassTest, TheAirMassIsANewChannelAndTheSettingsKeepItsNumbers) {
  const Outcome high = AddAirMass(work_, {19.2L, 12.3L, 0.2L, 39.6L});
  ASSERT_FALSE(high.Refused()) << high.Refusal;
  EXPECT_EQ(high.Changed & (Data | Channels | Settings), unsigned{Data | Channels | Settings});
  EXPECT_EQ(work_.Table.ChannelCount, 3);
  EXPECT_EQ(work_.View.ShownChannelLimit, 3);
  EXPECT_TRUE(work_.AirMass.Computed());
  EXPECT_EQ(work_.Settings.AirMass.Fields[1], 12.3L);
  EXPECT_NEAR(static_cast<double>(work_.Settings.AirMass.Radians[0]), 19.2 / 24 * 6.283185307179586,
              1e-15);
  EXPECT_NEAR(static_cast<double>(work_.Settings.AirMass.Radians[3]),
              39.6 / 360 * 6.283185307179586, 1e-15);

  // Far south of the site's horizon: every row without an air mass, which is said.
  const Outcome low = AddAirMass(work_, {1, -80, 0.2L, 39.6L});
  ASSERT_FALSE(low.Refused());
  ASSERT_EQ(low.Notes.size(), 1u);
  EXPECT_NE(low.Notes[0].find("40 rows have the star at or below the horizon"), std::string::npos)
      << low.Notes[0];

  work_.Table.ChannelCount = work_.Table.ShownChannels = base::MaxChannels;
  const Outcome full = AddAirMass(work_, {19.2L, 12.3L, 0.2L, 39.6L});
  EXPECT_NE(full.Refusal.find("no room for the air mass"), std::string::npos) << full.Refusal;
}

// One star per data channel: a catalogue longer than the channels before the air mass would fit
// the air mass against itself.
TEST_F(AirMassTest, AnExtinctionCatalogueLongerThanTheDataChannelsIsRefused) {
  struct Case {
    int Stars;
    bool AirMassFirst;
    const char* Refusal;  // empty: fitted
  };
  const Case cases[] = {
      {1, true, ""},
      {2, true, ""},
      {3, true,
       "The catalogue lists 3 stars, but the table has 2 data channels before the air "
       "mass in channel 3"},
      {5, true, "The catalogue lists 5 stars, but the table has 2 data channels"},
      {2, false, ""},
      {3, false, "The catalogue lists 3 stars, but the table has 2 data channels: one star"},
  };
  for (const Case& c : cases) {
    work_ = Workspace();
    SetUp();
    if (c.AirMassFirst) {
      ASSERT_FALSE(AddAirMass(work_, {19.2L, 12.3L, 0.2L, 39.6L}).Refused());
    }
    std::string text = std::to_string(c.Stars) + "\n";
    for (int j = 0; j < c.Stars; ++j) text += "11.5 0.5\n";
    std::remove((dir_ / "ext.dat").c_str());
    const Outcome outcome = FitExtinction(work_, dir_.Write("cat.ini", text), dir_ / "ext");
    EXPECT_EQ(outcome.Refusal.rfind(c.Refusal, 0), 0u)
        << c.Stars << " " << c.AirMassFirst << ": " << outcome.Refusal;
    EXPECT_EQ(outcome.Refused(), c.Refusal[0] != 0) << c.Stars;
    EXPECT_EQ(base::FileCanBeRead(dir_ / "ext.dat"), !outcome.Refused()) << c.Stars;
  }
}

TEST_F(AirMassTest, TheExtinctionFileIsNamedAndNeverReplacesALoadedFile) {
  AddAirMass(work_, {19.2L, 12.3L, 0.2L, 39.6L});
  const std::string catalogue = dir_.Write("cat.ini", "2\n11.5 0.5\n10.0 0.2\n");
  const Outcome fitted = FitExtinction(work_, catalogue, dir_ / "ext");
  ASSERT_EQ(fitted.FilesWritten, std::vector<std::string>{dir_ / "ext.dat"});
  EXPECT_EQ(fitted.Changed, unsigned{Cursor});
  const std::string text = base::ReadFileText(dir_ / "ext.dat", 1 << 16);
  EXPECT_EQ(text.substr(0, 48), " 5.00000000000000E-0001  1.15000000000000E+0001 ") << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);

  EXPECT_THROW(FitExtinction(work_, catalogue, dir_ / "night.dat"), base::IoError);
  EXPECT_EQ(base::ReadFileText(dir_ / "night.dat", 1 << 16).substr(0, 8), "55000.30");
}

TEST(PredictExtrema, LinesOrTheDialogsRefusal) {
  astro::PredictionFields fields;
  fields.Epoch = "2451545.123456";
  fields.Period = "0.75";
  fields.StartDay = "2451544";
  fields.EndDay = "2451546";
  const Outcome listed = PredictExtrema(fields, ',');
  ASSERT_FALSE(listed.Refused()) << listed.Refusal;
  ASSERT_GE(listed.Messages.size(), 3u);
  EXPECT_NE(listed.Messages[1].find("2451544,"), std::string::npos) << listed.Messages[1];

  fields.Period = "x";
  EXPECT_EQ(PredictExtrema(fields, '.').Refusal, astro::PredictionInputError);
  fields.Period = "0";
  EXPECT_FALSE(PredictExtrema(fields, '.').Refusal.empty());
}

}  // namespace
}  // namespace zet::session
