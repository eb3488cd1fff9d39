#include "analysis/nightly_means.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/errors.h"
#include "fit_table.h"
#include "support/near.h"
#include "support/temp_dir.h"

namespace zet::analysis {
namespace {

namespace fs = std::filesystem;
using zet::testing::Near;

// Rows of (time, values...), NaN for an absent cell.
table::ObservationTable Rows(const std::vector<std::vector<Real>>& rows) {
  // The first row fixes the channel count, so rows must not be empty and the other rows need as
  // many cells.
  const int channels = static_cast<int>(rows.front().size()) - 1;
  std::vector<Real> times;
  for (const auto& row : rows) times.push_back(row[0]);
  std::vector<std::function<Real(Real)>> zeros(channels, [](Real) { return 0.0L; });
  table::ObservationTable table = MakeTable(times, zeros);
  for (int r = 1; r <= table.RowCount; ++r)
    for (int c = 1; c <= channels; ++c) {
      const Real v = rows[r - 1][c];
      // An absent cell stores 0 rather than NaN; the geometric mean reads the value without
      // looking at the flag and so meets a plain number.
      table.Channels[c].Value[r] = std::isnan(v) ? 0 : v;
      table.SetPresent(r, c, !std::isnan(v));
    }
  return table;
}

// Binary mode keeps each \r\n as written. A file that cannot be opened also reads as an empty
// string, so a test that expects empty files needs FileCount as well.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The night files are written in the working directory.
class InFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    fs::current_path(dir_.Path());
  }
  // TearDown runs before the member dir_ is destroyed, so the process has left the folder by then.
  void TearDown() override { fs::current_path(previous_); }
  int FileCount() const {
    int n = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_.Path())) ++n;
    return n;
  }

  zet::testing::TempDir dir_;
  fs::path previous_;
};

using NightlyMeans = InFolder;

TEST_F(NightlyMeans, ThreeNightsWithASinglePointNight) {
  // Times on multiples of 1/32 day, so every step and duration is exact.
  const table::ObservationTable table = Rows({
      {812.25L, 10.1L},
      {812.28125L, 10.3L},
      {812.34375L, 10.2L},
      {813.5L, 11},
      {814.625L, 9.5L},
      {814.65625L, NAN},
      {814.6875L, 9.7L},
  });
  const NightlySplit split = WriteNightlyMeans(table, 1, "V", false, {1});
  EXPECT_EQ(split.Nights, 3);
  EXPECT_TRUE(Near(split.TotalDuration, 0.25L, 1e-15L));
  EXPECT_EQ(split.Message,
            "Column 1 is splitted into 3 nightly runs\nTotal duration=0.25 days=6 hours");

  EXPECT_EQ(ReadFile("dir.31"), "V812\r\nV813\r\nV814\r\n");
  EXPECT_EQ(ReadFile("V812.dat"),
            "  812.25000 10.1000\r\n  812.28125 10.3000\r\n  812.34375 10.2000\r\n");
  EXPECT_EQ(ReadFile("V813.dat"), "  813.50000 11.0000\r\n");
  EXPECT_EQ(ReadFile("V814.dat"), "  814.62500  9.5000\r\n  814.68750  9.7000\r\n");
  EXPECT_EQ(ReadFile("tab_V.obs"),
            "V812    3   812.25000   812.34375  0.09375 10.100 10.300 10.200  0.058  0.100 2700\r\n"
            "V813    1   813.50000   813.50000  0.00000 11.000 11.000 11.000  0.000  0.000    0\r\n"
            "V814    2   814.62500   814.68750  0.06250  9.500  9.700  9.600  0.100  0.141 "
            "5400\r\n");
  EXPECT_EQ(ReadFile("tab_V.dat"),
            "   812.29167 10.2000  0.0577\r\n"
            "   813.50000 11.0000  0.0000\r\n"
            "   814.65625  9.6000  0.1000\r\n");
  EXPECT_EQ(ReadFile("table.obs"), "V812 0.09375\r\nV813 0.00000\r\nV814 0.06250\r\n");
  EXPECT_EQ(FileCount(), 7);  // no temporary file is left behind
}

// The sigma of a night does not depend on a large common offset of its values (counts).
TEST_F(NightlyMeans, AnOffsetDoesNotChangeTheSigma) {
  std::vector<std::vector<Real>> plain, shifted;
  for (int i = 0; i < 40; ++i) {
    const Real t = 812.25L + i / 256.0L, d = ((i * 37) % 9 - 4) * 0.01L;
    plain.push_back({t, d});
    shifted.push_back({t, 1e9L + d});
  }
  WriteNightlyMeans(Rows(plain), 1, "P", false, {1});
  WriteNightlyMeans(Rows(shifted), 1, "S", false, {1});
  // The last two columns before the step: the error of the mean and the sigma.
  const auto sigmas = [](const std::string& line) {
    std::istringstream words(line);
    std::vector<std::string> fields;
    for (std::string w; words >> w;) fields.push_back(w);
    return fields[fields.size() - 3] + " " + fields[fields.size() - 2];
  };
  EXPECT_EQ(sigmas(ReadFile("tab_S.obs")), sigmas(ReadFile("tab_P.obs")));
}

TEST_F(NightlyMeans, NamesFollowTheJdSwitchAndAHalfDayStepStaysInTheNight) {
  const table::ObservationTable table = Rows({{812.3L, 1}, {812.6L, 2}, {813, 3}});
  WriteNightlyMeans(table, 1, "B", true, {1});
  EXPECT_EQ(ReadFile("dir.31"), "B811\r\n");
  const table::ObservationTable exact = Rows({{812.25L, 1}, {812.75L, 2}, {813.5L, 3}});
  const NightlySplit split = WriteNightlyMeans(exact, 1, "B", false, {1});
  EXPECT_EQ(split.Nights, 2);
  EXPECT_EQ(ReadFile("dir.31"), "B812\r\nB813\r\n");
  EXPECT_EQ(ReadFile("B812.dat"), "  812.25000  1.0000\r\n  812.75000  2.0000\r\n");
}

TEST_F(NightlyMeans, TheDocumentsOwnFileIsNeverANightFile) {
  // The data were read from a night file of an earlier split: splitting again must not replace it.
  std::ofstream("V812.dat") << "812.25 1\n812.5 2\n";
  const table::ObservationTable table = Rows({{812.25L, 1}, {812.5L, 2}});
  EXPECT_THROW(WriteNightlyMeans(table, 1, "V", false, {1}, {"V812.dat"}), base::IoError);
  EXPECT_EQ(ReadFile("V812.dat"), "812.25 1\n812.5 2\n");
  std::ofstream("table.obs") << "x\n";
  EXPECT_THROW(WriteNightlyMeans(table, 1, "B", false, {1}, {"table.obs"}), base::IoError);
  EXPECT_EQ(ReadFile("table.obs"), "x\n");
  EXPECT_EQ(WriteNightlyMeans(table, 1, "B", false, {1}, {"V812.dat"}).Nights, 1);
}

TEST_F(NightlyMeans, AChannelWithoutPointsGivesNoNightFiles) {
  const table::ObservationTable table = Rows({{1, 5, NAN}, {2, 6, NAN}});
  const NightlySplit split = WriteNightlyMeans(table, 2, "_2", false, {1});
  EXPECT_EQ(split.Nights, 0);
  EXPECT_EQ(split.Message,
            "Column 2 is splitted into 0 nightly runs\nTotal duration=0 days=0 hours");
  EXPECT_EQ(ReadFile("dir.32"), "");
  EXPECT_EQ(ReadFile("tab__2.obs"), "");
  EXPECT_EQ(ReadFile("table.obs"), "");
  EXPECT_EQ(FileCount(), 4);
}

TEST(NightlyMeanNames, TheFilterIsMadeSafeForAFileName) {
  // Path separators, blanks, control characters and signs such as * and ? are dropped, while dots
  // stay. If no character is left, the name falls back to _ and the column number.
  const std::pair<const char*, const char*> cases[] = {
      {"V", "V"},    {"../x", "..x"}, {"a/b\\c", "abc"},    {"", "_3"},
      {"///", "_3"}, {"V R\t", "VR"}, {"a:b*?<>|\"", "ab"}, {"B\x01", "B"},
  };
  for (const auto& [answer, name] : cases) EXPECT_EQ(FilterFileName(answer, 3), name) << answer;
  EXPECT_EQ(DefaultFilterName(1), "V");
  EXPECT_EQ(DefaultFilterName(2), "R");
  EXPECT_EQ(DefaultFilterName(5), "VR");
  EXPECT_EQ(DefaultFilterName(3), "_3");
  EXPECT_EQ(NightListFileName(12), "dir.312");
}

TEST(ChannelMeans, OneLinePerShownChannel) {
  zet::testing::TempDir dir;
  const table::ObservationTable table =
      Rows({{1, 1, NAN, 7}, {2, 2, NAN, NAN}, {3, 3, NAN, NAN}, {4, 4, NAN, NAN}});
  WriteChannelMeans(dir / "m.dat", table);
  EXPECT_EQ(ReadFile(dir / "m.dat"),
            " 1   2.5000  0.6455  1.2910     2.50000 4\r\n"
            " 2   0.0000  0.0000  0.0000     0.00000 0\r\n"
            " 3   0.0000  0.0000  0.0000     0.00000 1\r\n");
  // A value a double cannot hold gives no line for its channel, and a note names it.
  table::ObservationTable huge = Rows({{1, 1e400L, 1}, {2, 1, 2}});
  const std::vector<std::string> notes = WriteChannelMeans(dir / "h.dat", huge);
  EXPECT_EQ(ReadFile(dir / "h.dat"), " 2   1.5000  0.5000  0.7071     1.50000 2\r\n");
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("channel 1"), std::string::npos);
  EXPECT_EQ(ChannelMeanFileName("/d/star.dat"), "/d/star_channel.dat");
  EXPECT_EQ(ChannelMeanFileName("/d.x/star"), "/d.x/star_channel.dat");
  EXPECT_EQ(ChannelMeanFileName("star"), "star_channel.dat");
}

TEST(GeometricMean, CombinesTheShownChannelsRowByRow) {
  table::ObservationTable table = Rows({
      {1, 0.5L, 0.2L},   // G = 1 * 0.25: g = 0.5
      {2, 0, 0.2L},      // a zero makes both 0
      {3, 1, 0.2L},      // p >= 1 makes both 0
      {4, -0.5L, 0.2L},  // G < 0: no real root
      {5, -1, -1},       // two negatives: G = 0.25
      {6, 0.8L, NAN},    // flags are not consulted: the absent cell holds 0
  });
  const GeometricMeanResult result = AddGeometricMean(table);
  ASSERT_TRUE(result.Done);
  EXPECT_EQ(table.ShownChannels, 4);
  EXPECT_EQ(table.ChannelCount, 4);
  EXPECT_EQ(result.NegativeRows, 1);
  EXPECT_EQ(result.Message, "1 rows have a negative product: their geometric mean is absent");
  // A value p enters the product G as p / (1 - p). With two channels g is the square root of G,
  // and the share is g / (1 + g): 0.5 / 1.5 = 1/3.
  const Real share[] = {1.0L / 3, 0, 0, 0, 1.0L / 3, 0};
  const Real root[] = {0.5L, 0, 0, 0, 0.5L, 0};
  for (int r = 1; r <= 6; ++r) {
    EXPECT_EQ(table.Present(r, 3), r != 4) << r;
    EXPECT_EQ(table.Present(r, 4), r != 4) << r;
    if (r == 4) continue;
    EXPECT_TRUE(Near(table.Channels[3].Value[r], share[r - 1], 1e-18L)) << r;
    EXPECT_TRUE(Near(table.Channels[4].Value[r], root[r - 1], 1e-18L)) << r;
  }
}

TEST(GeometricMean, MoreThanFiftyShownChannelsChangeNothing) {
  std::vector<Real> row(52, 0.5L);
  row.insert(row.begin(), 1);
  table::ObservationTable table = Rows({row});
  table.ShownChannels = 51;
  const GeometricMeanResult result = AddGeometricMean(table);
  EXPECT_FALSE(result.Done);
  EXPECT_FALSE(result.Message.empty());
  EXPECT_EQ(table.ShownChannels, 51);
  EXPECT_EQ(table.ChannelCount, 52);
  EXPECT_EQ(table.Channels[52].Value[1], 0.5L);

  // With 50 channels shown, the new pair takes places 51 and 52 and overwrites the hidden channels
  // there.
  table.ShownChannels = 50;
  EXPECT_TRUE(AddGeometricMean(table).Done);
  EXPECT_EQ(table.ShownChannels, 52);
  // Fifty channels of 0.5: every ratio is 1.
  EXPECT_TRUE(Near(table.Channels[52].Value[1], 1, 1e-18L));
  EXPECT_TRUE(Near(table.Channels[51].Value[1], 0.5L, 1e-18L));
}

}  // namespace
}  // namespace zet::analysis
