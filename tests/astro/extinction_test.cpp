#include "astro/extinction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "base/errors.h"
#include "support/near.h"
#include "support/temp_dir.h"

namespace zet::astro {
namespace {

using testing::Near;

struct Fixture {
  table::ObservationTable Table;
  AirMass Mass;
};

// Three stars with known zero points and extinction coefficients over a night's air masses;
// star 2 with a scatter of 0.01 mag, star 3 with a few rows absent.
Fixture Synthetic(int rows) {
  Fixture f;
  f.Table.ReserveRows(rows);
  f.Table.RowCount = rows;
  f.Table.ChannelCount = f.Table.ShownChannels = 3;
  // One element more than there are rows, because row numbers start at 1 and element 0 stays
  // unused.
  f.Mass.Value.assign(rows + 1, 0);
  f.Mass.Present.assign(rows + 1, 0);
  // The fixed seed repeats the same noise on each run. The standard leaves the algorithm of
  // normal_distribution to the library, so the noisy star is compared within its own errors and
  // not with fixed digits.
  std::mt19937 random(7);
  std::normal_distribution<double> noise(0, 0.01);
  const Real zero[] = {0, 12.5L, 10.25L, 14};
  const Real k[] = {0, 0.25L, 0.18L, 0.31L};
  for (int c = 1; c <= 3; ++c) f.Table.UseChannel(c);
  for (int r = 1; r <= rows; ++r) {
    // Air mass climbs evenly from 1 in the first row to 2.5 in the last. Multiplying by 1.5L first
    // keeps the division out of integer arithmetic, and rows must be at least 2 or the divisor is
    // zero.
    const Real x = 1 + 1.5L * (r - 1) / (rows - 1);
    f.Table.Time[r] = 55785 + 0.01L * r;
    f.Mass.Value[r] = x;
    f.Mass.Present[r] = 1;
    for (int c = 1; c <= 3; ++c) {
      f.Table.Channels[c].Value[r] = zero[c] + k[c] * x + (c == 2 ? noise(random) : 0);
      // Every tenth row of star 3 is marked absent although its value is stored, so the presence
      // flag alone has to keep it out of the fit.
      f.Table.SetPresent(r, c, !(c == 3 && r % 10 == 0));
    }
  }
  return f;
}

TEST(ExtinctionTest, RecoversKnownCoefficients) {
  Fixture f = Synthetic(200);
  analysis::NormalSystem system;
  const std::vector<CatalogueStar> catalogue = {{11.1L, 0.5L}, {9.9L, 1.2L}, {13.3L, -0.1L}};
  const ExtinctionResult result = FitExtinction(f.Table, f.Mass, catalogue, system);
  ASSERT_EQ(result.Lines.size(), 3u);
  for (const ExtinctionLine& line : result.Lines) ASSERT_TRUE(line.Fitted) << line.Reason;
  EXPECT_TRUE(Near(result.Lines[0].ZeroPoint, 12.5L, 1e-12L));
  EXPECT_TRUE(Near(result.Lines[0].Coefficient, 0.25L, 1e-12L));
  // Star 1 has no scatter, so its residuals are rounding only and the error must all but vanish.
  EXPECT_TRUE(Near(result.Lines[0].CoefficientError, 0, 1e-9L));
  EXPECT_TRUE(Near(result.Lines[2].ZeroPoint, 14, 1e-12L));
  EXPECT_TRUE(Near(result.Lines[2].Coefficient, 0.31L, 1e-12L));
  // 200 rows less the 20 whose number is a multiple of ten.
  EXPECT_EQ(result.Lines[2].Points, 180);
  // With noise the estimate lies within a few of its errors, and the error is of the size that
  // 0.01 mag over 200 points spread over 1.5 air masses gives (about 0.0016).
  const ExtinctionLine& noisy = result.Lines[1];
  EXPECT_TRUE(Near(noisy.Coefficient, 0.18L, 4 * noisy.CoefficientError));
  EXPECT_TRUE(Near(noisy.ZeroPoint, 10.25L, 4 * noisy.ZeroPointError));
  EXPECT_TRUE(Near(noisy.CoefficientError, 0.0016L, 0.0004L));
  // sigma(a) / sigma(k) = sqrt((N^-1)_11 / (N^-1)_22) = sqrt(sum X^2 / p).
  Real squares = 0;
  for (int r = 1; r <= 200; ++r) squares += f.Mass.Value[r] * f.Mass.Value[r];
  EXPECT_TRUE(
      Near(noisy.ZeroPointError / noisy.CoefficientError, std::sqrt(squares / 200), 1e-12L));
  const analysis::ChannelSystem* stored = analysis::FindChannel(system, 2);
  ASSERT_NE(stored, nullptr);
  // The slope is the second unknown, and the stored copy must equal the reported one exactly.
  EXPECT_EQ(stored->Coefficient[2], noisy.Coefficient);
  // The mean over rows 1..180 (the last star's count) of the air mass.
  EXPECT_TRUE(Near(result.MeanAirMass, 1 + 1.5L * (179 / 2.0L) / 199, 1e-15L));
}

TEST(ExtinctionTest, StarsThatCannotBeFittedSayWhy) {
  Fixture f = Synthetic(20);
  for (int r = 3; r <= 20; ++r) f.Table.SetPresent(r, 1, false);  // two points left
  // With one air mass throughout, zero point and slope cannot be told apart. Star 1 must still be
  // refused for its point count, so that test comes before the singular one.
  for (int r = 1; r <= 20; ++r) f.Mass.Value[r] = 1.3L;           // no spread: singular
  analysis::NormalSystem system;
  const std::vector<CatalogueStar> catalogue = {{1, 2}, {3, 4}};
  ExtinctionResult result = FitExtinction(f.Table, f.Mass, catalogue, system);
  EXPECT_FALSE(result.Lines[0].Fitted);
  EXPECT_NE(result.Lines[0].Reason.find("2 points"), std::string::npos);
  EXPECT_FALSE(result.Lines[1].Fitted);
  EXPECT_NE(result.Lines[1].Reason.find("singular"), std::string::npos);
  EXPECT_EQ(analysis::FindChannel(system, 2), nullptr);
  const std::vector<std::string> lines = ExtinctionLines(catalogue, result);
  // Two catalogue stars and the line for the mean; channel 3 has no catalogue entry and gets no
  // line.
  ASSERT_EQ(lines.size(), 3u);
  // The colour index is written before the magnitude, so {3, 4} comes out as 4 and then 3. Each
  // number takes 23 characters and a blank follows it: 2 * 24 = 48.
  EXPECT_EQ(lines[1].substr(0, 48), " 4.00000000000000E+0000  3.00000000000000E+0000 ");
  EXPECT_NE(lines[1].find("channel 2: singular"), std::string::npos);

  const AirMass none;
  result = FitExtinction(f.Table, none, catalogue, system);
  EXPECT_NE(result.Lines[0].Reason.find("no air mass"), std::string::npos);
  EXPECT_FALSE(result.MeanExists);
  EXPECT_EQ(ExtinctionLines(catalogue, result).back(), "no air mass to average");
}

TEST(ExtinctionTest, SixNumbersPerStarAndTheMean) {
  Fixture f = Synthetic(50);
  analysis::NormalSystem system;
  const std::vector<CatalogueStar> catalogue = {{11.5L, 0.75L}};
  const ExtinctionResult result = FitExtinction(f.Table, f.Mass, catalogue, system);
  EXPECT_EQ(ExtinctionOutputName("/tmp/ext"), "/tmp/ext.dat");
  EXPECT_EQ(ExtinctionOutputName("x.DAT"), "x.DAT");
  EXPECT_EQ(ExtinctionOutputName("result.txt"), "result.txt.dat");
  const std::vector<std::string> lines = ExtinctionLines(catalogue, result);
  ASSERT_EQ(lines.size(), 2u);
  const std::string expectedStart = " 7.50000000000000E-0001  1.15000000000000E+0001  1.25";
  EXPECT_EQ(lines[0].substr(0, expectedStart.size()), expectedStart);
  EXPECT_EQ(lines[0].size(), 6 * 23 + 5u);
  EXPECT_EQ(lines[1], " 1.75000000000000E+0000");
}

TEST(ExtinctionTest, ReadsTheCatalogue) {
  testing::TempDir dir;
  const auto stars =
      ReadExtinctionCatalogue(dir.Write("cat.ini", "2  stars\r\n 11.5 0,5 V1\r\n9.75 -0.25\r\n"));
  ASSERT_EQ(stars.size(), 2u);
  EXPECT_TRUE(Near(stars[0].Magnitude, 11.5L, 1e-18L));
  EXPECT_TRUE(Near(stars[0].ColourIndex, 0.5L, 1e-18L));  // "," is a decimal point as in data
  EXPECT_TRUE(Near(stars[1].ColourIndex, -0.25L, 1e-18L));
  // The count promises three stars and only two rows follow.
  EXPECT_THROW(ReadExtinctionCatalogue(dir.Write("short.ini", "3\n1 2\n3 4\n")),
               base::ConversionError);
  EXPECT_THROW(ReadExtinctionCatalogue(dir.Write("bad.ini", "x\n")), base::ConversionError);
  EXPECT_THROW(ReadExtinctionCatalogue(dir.Write("many.ini", "53\n")), base::ConversionError);
  EXPECT_THROW(ReadExtinctionCatalogue(dir / "missing.ini"), base::IoError);
}

}  // namespace
}  // namespace zet::astro
