/*
 * Checks the least-squares core, from summing points into a normal system to inverting it and
 * reading out coefficients, errors and fit values. The order is ClearSystem, Accumulate or
 * AccumulateBlock, TestAndInvert, Solve, then Residuals; clearing drops the sums but not the
 * solution kept for a channel. Expected values come by a separate route, such as cofactor
 * expansion, the product with the original matrix or certified results. Vectors and matrices count
 * from 1, so element 0 of a basis array is a filler.
 */
#include "analysis/normal_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/near.h"

namespace zet::analysis {
namespace {

using testing::Near;

// The rows must form a square. Row and column 0 stay zero, as the solver works from index 1.
SquareMatrix MatrixOf(const std::vector<std::vector<Real>>& rows) {
  SquareMatrix a{};
  for (std::size_t i = 0; i < rows.size(); ++i)
    for (std::size_t j = 0; j < rows.size(); ++j) a[i + 1][j + 1] = rows[i][j];
  return a;
}

// Determinant by cofactor expansion, independent of the elimination.
Real Cofactor(const std::vector<std::vector<Real>>& m) {
  const std::size_t n = m.size();
  if (n == 1) return m[0][0];
  Real sum = 0;
  for (std::size_t col = 0; col < n; ++col) {
    std::vector<std::vector<Real>> minor;
    for (std::size_t i = 1; i < n; ++i) {
      std::vector<Real> row;
      for (std::size_t j = 0; j < n; ++j)
        if (j != col) row.push_back(m[i][j]);
      minor.push_back(row);
    }
    // Signs alternate along the first row: {{0, 1}, {1, 0}} gives 0 * 0 - 1 * 1 = -1. The work
    // grows like n!, so this suits only small matrices.
    sum += (col % 2 ? -1 : 1) * m[0][col] * Cofactor(minor);
  }
  return sum;
}

struct InversionCase {
  const char* Name;
  std::vector<std::vector<Real>> Rows;
  // The position, counted from 1, where the search should find its first pivot.
  int FirstPivotRow, FirstPivotColumn;
};

// The pivot is the element of largest magnitude in the whole matrix, searched row by row. On a tie
// the later one wins, so {{0, 1}, {1, 0}} starts at row 2, column 1.
const InversionCase InversionCases[] = {
    {"diagonal", {{2, 0, 0}, {0, 5, 0}, {0, 0, 3}}, 2, 2},
    {"largest off the diagonal", {{1, 4, 0}, {2, 1, 1}, {0, 1, 3}}, 1, 2},
    {"negative determinant", {{0, 1}, {1, 0}}, 2, 1},
    {"all elements tie: the last one wins", {{1, -1}, {-1, -1}}, 2, 2},
    {"tie in the first row goes to the later column", {{3, -3, 1}, {1, 2, 0}, {0, 1, 2}}, 1, 2},
    {"symmetric normal matrix",
     {{4, 2, 0.6L, 1}, {2, 5, 1, 0.2L}, {0.6L, 1, 3, 0.5L}, {1, 0.2L, 0.5L, 2}},
     2,
     2},
};

TEST(InvertNormalMatrix, InverseDeterminantAndPivots) {
  for (const InversionCase& c : InversionCases) {
    SCOPED_TRACE(c.Name);
    const int n = static_cast<int>(c.Rows.size());
    const SquareMatrix a = MatrixOf(c.Rows);
    // Inversion happens in place, so a is kept to multiply with the result. The product is the
    // identity only if the row and column interchanges were undone as well.
    SquareMatrix inverse = a;
    PivotPositions pivots;
    const Real determinant = InvertNormalMatrix(inverse, n, &pivots);
    EXPECT_TRUE(Near(determinant, Cofactor(c.Rows), 1e-15L));
    EXPECT_EQ(pivots.IK[1], c.FirstPivotRow);
    EXPECT_EQ(pivots.JK[1], c.FirstPivotColumn);
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j) {
        Real product = 0;
        for (int k = 1; k <= n; ++k) product += a[i][k] * inverse[k][j];
        EXPECT_TRUE(Near(product, i == j ? 1 : 0, 1e-17L)) << i << "," << j;
      }
  }
}

TEST(InvertNormalMatrix, DiagonalNeedsNoInterchange) {
  SquareMatrix a = MatrixOf({{2, 0, 0}, {0, 5, 0}, {0, 0, 3}});
  PivotPositions pivots;
  EXPECT_EQ(InvertNormalMatrix(a, 3, &pivots), 30);
  // The largest remaining element is taken first: 5, then the tie-free 3, then 2.
  EXPECT_EQ(pivots.IK[1], 2);
  EXPECT_TRUE(Near(a[1][1], 0.5L, 1e-19L));
  EXPECT_TRUE(Near(a[2][2], 0.2L, 1e-19L));
  EXPECT_TRUE(Near(a[3][3], 1 / 3.0L, 1e-19L));
  EXPECT_EQ(a[1][2], 0);
}

TEST(InvertNormalMatrix, ZeroPivotGivesDeterminantZero) {
  // In {{1, 2}, {2, 4}} the first pivot is 4 and the remaining element becomes 1 - 2 * 2 / 4 = 0
  // exactly, so the result can be compared with 0 without a tolerance.
  for (const auto& rows : std::vector<std::vector<std::vector<Real>>>{
           {{1, 2}, {2, 4}}, {{0, 0}, {0, 0}}, {{1, 1, 1}, {1, 1, 1}, {2, 2, 2}}}) {
    SquareMatrix a = MatrixOf(rows);
    EXPECT_EQ(InvertNormalMatrix(a, static_cast<int>(rows.size())), 0);
  }
}

TEST(TestAndInvert, UnusableSystemKeepsThePreviousFit) {
  NormalSystem system;
  system.ParameterCount = 2;
  ClearSystem(system);
  const Real good[][2] = {{0, 1}, {1, 3}, {2, 5}, {3, 8}};
  for (const auto& point : good) {
    const Real f[] = {0, 1, point[0]};
    Accumulate(system, f, 1, point[1]);
  }
  ASSERT_TRUE(TestAndInvert(system, 1));
  Solve(system, 1);
  // This must be a copy: the second round works on the same stored channel, and a reference would
  // compare it with itself.
  const ChannelSystem before = *FindChannel(system, 1);

  ClearSystem(system);
  // Each element of the normal matrix becomes 4, so it is singular whatever the measured values
  // are.
  for (int i = 0; i < 4; ++i) {
    const Real f[] = {0, 1, 1};  // both basis functions identical
    Accumulate(system, f, 1, i);
  }
  EXPECT_FALSE(TestAndInvert(system, 1));
  EXPECT_EQ(system.ConditionRatio, 0);
  const ChannelSystem& after = *FindChannel(system, 1);
  EXPECT_EQ(after.Coefficient, before.Coefficient);
  EXPECT_EQ(after.Matrix, before.Matrix);
}

TEST(Residuals, ConstantAloneIsTheWeightedMean) {
  NormalSystem system;
  system.ParameterCount = 1;
  ClearSystem(system);
  const Real y[] = {1.5L, 2.5L, 4, 3.25L};
  // The weights add up to 7.5 and the weighted values to 20, so the mean is 2.6667. With one
  // parameter, the residual variance divides by 4 - 1 = 3.
  const Real w[] = {1, 4, 0.5L, 2};
  Real sw = 0, swy = 0;
  for (int i = 0; i < 4; ++i) {
    const Real f[] = {0, 1};
    Accumulate(system, f, w[i], y[i]);
    sw += w[i];
    swy += w[i] * y[i];
  }
  ASSERT_TRUE(TestAndInvert(system, 3));
  Solve(system, 3);
  const Real mean = swy / sw;
  Real s = 0;
  for (int i = 0; i < 4; ++i) s += w[i] * (y[i] - mean) * (y[i] - mean);
  ASSERT_TRUE(Residuals(system, 3, s, 4, sw));
  const ChannelSystem& fit = *FindChannel(system, 3);
  EXPECT_TRUE(Near(fit.Coefficient[1], mean, 1e-18L));
  EXPECT_TRUE(Near(fit.CoefficientError[1], system.sigma_0 / std::sqrt(sw), 1e-18L));
  EXPECT_TRUE(Near(system.sigma_0, std::sqrt(s / 3), 1e-18L));
  EXPECT_TRUE(Near(system.sigma_0weight, std::sqrt(4 / sw), 1e-18L));
  EXPECT_TRUE(Near(system.sigma_x_c, std::sqrt(1 / sw) * system.sigma_0, 1e-18L));
  EXPECT_EQ(system.ResidualSum[3], s);
}

TEST(Residuals, NoDegreesOfFreedomOrWeightChangesNothing) {
  NormalSystem system;
  system.ParameterCount = 2;
  // The 7 is a marker that must survive. Two points for two parameters leave no degree of freedom,
  // and the second call has a weight sum of 0; both must return before sigma_0 is written.
  system.sigma_0 = 7;
  EXPECT_FALSE(Residuals(system, 1, 0, 2, 2));
  EXPECT_FALSE(Residuals(system, 1, 1, 5, 0));
  EXPECT_EQ(system.sigma_0, 7);
}

// NIST StRD linear regression data set "Longley" (16 observations, 6 predictors) with its
// certified values. Raw, its normal matrix is too badly conditioned for the 1e-15 test; the
// predictors are centred, which leaves slopes, their errors and the residual deviation alone,
// and the certified intercept is the fit's value at the uncentred origin.
const Real Longley[16][7] = {
    {60323, 83.0L, 234289, 2356, 1590, 107608, 1947},
    {61122, 88.5L, 259426, 2325, 1456, 108632, 1948},
    {60171, 88.2L, 258054, 3682, 1616, 109773, 1949},
    {61187, 89.5L, 284599, 3351, 1650, 110929, 1950},
    {63221, 96.2L, 328975, 2099, 3099, 112075, 1951},
    {63639, 98.1L, 346999, 1932, 3594, 113270, 1952},
    {64989, 99.0L, 365385, 1870, 3547, 115094, 1953},
    {63761, 100.0L, 363112, 3578, 3350, 116219, 1954},
    {66019, 101.2L, 397469, 2904, 3048, 117388, 1955},
    {67857, 104.6L, 419180, 2822, 2857, 118734, 1956},
    {68169, 108.4L, 442769, 2936, 2798, 120445, 1957},
    {66513, 110.8L, 444546, 4681, 2637, 121950, 1958},
    {68655, 112.6L, 482704, 3813, 2552, 123366, 1959},
    {69564, 114.2L, 502601, 3931, 2514, 125368, 1960},
    {69331, 115.7L, 518173, 4806, 2572, 127852, 1961},
    {70551, 116.9L, 554894, 4007, 2827, 130081, 1962},
};
// Row 0 is the intercept and row k belongs to column k of the data; each holds the estimate and
// its standard error.
const Real LongleyCertified[7][2] = {
    {-3482258.63459582L, 890420.383607373L},
    {15.0618722713733L, 84.9149257747669L},
    {-0.358191792925910E-01L, 0.334910077722432E-01L},
    {-2.02022980381683L, 0.488399681651699L},
    {-1.03322686717359L, 0.214274163161675L},
    {-0.511041056535807E-01L, 0.226073200069370L},
    {1829.15146461355L, 455.478499142212L},
};
const Real LongleyResidualDeviation = 304.854073561965L;

TEST(NormalSystem, LongleyCertifiedValues) {
  NormalSystem system;
  system.ParameterCount = 7;
  Real mean[7] = {};
  for (const auto& row : Longley)
    for (int k = 1; k < 7; ++k) mean[k] += row[k] / 16;

  ClearSystem(system);
  for (const auto& row : Longley) {
    // Column 0 of a data row is the response. The constant sits in f[1], so predictor k goes to
    // f[k + 1].
    Real f[8] = {0, 1};
    for (int k = 1; k < 7; ++k) f[k + 1] = row[k] - mean[k];
    Accumulate(system, f, 1, row[0]);
  }
  {
    // The same data without centring must be turned down by the condition test.
    NormalSystem raw;
    raw.ParameterCount = 7;
    ClearSystem(raw);
    for (const auto& row : Longley) {
      Real f[8] = {0, 1};
      for (int k = 1; k < 7; ++k) f[k + 1] = row[k];
      Accumulate(raw, f, 1, row[0]);
    }
    EXPECT_FALSE(TestAndInvert(raw, 1));
  }
  ASSERT_TRUE(TestAndInvert(system, 1));
  Solve(system, 1);
  const ChannelSystem& fit = *FindChannel(system, 1);
  // Residuals takes the sum of squares from its caller, so it is built here from the fitted
  // values.
  Real s = 0;
  for (const auto& row : Longley) {
    Real fitted = fit.Coefficient[1];
    for (int k = 1; k < 7; ++k) fitted += fit.Coefficient[k + 1] * (row[k] - mean[k]);
    s += (row[0] - fitted) * (row[0] - fitted);
  }
  // Sixteen points of weight 1 and 7 parameters leave 9 degrees of freedom.
  ASSERT_TRUE(Residuals(system, 1, s, 16, 16));
  EXPECT_TRUE(Near(system.sigma_0, LongleyResidualDeviation, 1e-9L));
  for (int k = 1; k < 7; ++k) {
    SCOPED_TRACE(k);
    // The slopes run from about 0.04 to 1829 in size, so the ratio to the certified value is
    // tested instead of the difference.
    EXPECT_TRUE(Near(fit.Coefficient[k + 1] / LongleyCertified[k][0], 1, 1e-11L));
    EXPECT_TRUE(Near(fit.CoefficientError[k + 1] / LongleyCertified[k][1], 1, 1e-11L));
  }
  Real origin[8] = {0, 1};
  for (int k = 1; k < 7; ++k) origin[k + 1] = -mean[k];
  EXPECT_TRUE(Near(FitValue(system, 1, origin) / LongleyCertified[0][0], 1, 1e-11L));
  EXPECT_TRUE(Near(FitSigma(system, 1, origin) / LongleyCertified[0][1], 1, 1e-11L));
}

TEST(AccumulateBlock, SameSumsAsOnePointAtATime) {
  NormalSystem single, block;
  single.ParameterCount = block.ParameterCount = 4;
  ClearSystem(single);
  ClearSystem(block);
  const int count = 37;
  // Column j of the block starts at j * BlockPoints and column 0 is unused, hence five columns for
  // four parameters. count must not exceed BlockPoints, or the columns would overlap. 37 leaves a
  // remainder in groups of 2, 4 or 8.
  std::vector<Real> columns(5 * BlockPoints), w(count), y(count);
  for (int i = 0; i < count; ++i) {
    Real f[5] = {0, 1, i * 0.5L, std::sin(i * 0.3L), std::cos(i * 0.7L)};
    w[i] = 1 + i % 3;
    y[i] = 2 - i * 0.1L;
    for (int j = 1; j <= 4; ++j) columns[j * BlockPoints + i] = f[j];
    Accumulate(single, f, w[i], y[i]);
  }
  AccumulateBlock(block, columns.data(), BlockPoints, w.data(), y.data(), count);
  EXPECT_EQ(block.WorkPoints, count);
  for (int j = 1; j <= 4; ++j) {
    // The tolerance leaves room for sums that are added up in another order.
    EXPECT_TRUE(Near(block.RightSide[j], single.RightSide[j], 1e-15L));
    for (int k = 1; k <= 4; ++k) EXPECT_TRUE(Near(block.Work[j][k], single.Work[j][k], 1e-15L));
  }
}

}  // namespace
}  // namespace zet::analysis
