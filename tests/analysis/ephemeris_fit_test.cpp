#include "analysis/ephemeris_fit.h"

#include <gtest/gtest.h>

#include <variant>

#include "analysis/ephemeris_fit_report.h"
#include "base/number_text.h"
#include "simulated_eclipse.h"
#include "support/near.h"

namespace zet::analysis {
namespace {

using zet::testing::Near;

// The timings of timing_reference.py: every third a secondary at E + 0.5.
std::vector<Timing> ReferenceTimings() {
  testing::Lcg gen(reference::TimingSeed);
  std::vector<Timing> timings;
  for (int k = 0; k < 24; ++k) {
    Timing t;
    const double epoch = -3000 + k * 400 + (k % 3 == 2 ? 0.5 : 0.0);
    const double error = 0.0002 + 0.0006 * gen.Next();
    const double time = reference::TimingT0 + reference::TimingP * epoch +
                        reference::TimingQ * epoch * epoch + error * gen.Normal();
    t.Time = time;
    t.Error = error;
    t.Epoch = epoch;
    t.Kind = k % 3 == 2 ? TimingKind::Secondary : TimingKind::Primary;
    t.HasEpoch = true;
    timings.push_back(t);
  }
  return timings;
}

// numpy's weighted least squares (checked there against scipy's curve_fit).
TEST(FitEphemeris, AgreesWithNumpyWeightedLeastSquares) {
  for (const reference::EphemerisCase& c : reference::Ephemerides) {
    const auto fitted = FitEphemeris(ReferenceTimings(), c.Quadratic, EphemerisWeights::Sigma);
    ASSERT_TRUE(std::holds_alternative<EphemerisFit>(fitted));
    const EphemerisFit& fit = std::get<EphemerisFit>(fitted);
    EXPECT_TRUE(Near(fit.T0, c.T0, 2e-9L)) << c.Quadratic;
    EXPECT_TRUE(Near(fit.P, c.P, 1e-13L)) << c.Quadratic;
    EXPECT_TRUE(Near(fit.Q, c.Q, 1e-17L)) << c.Quadratic;
    EXPECT_TRUE(Near(fit.SigmaT0, c.SigmaT0, 1e-6L * c.SigmaT0)) << c.Quadratic;
    EXPECT_TRUE(Near(fit.SigmaP, c.SigmaP, 1e-6L * c.SigmaP)) << c.Quadratic;
    EXPECT_TRUE(Near(fit.SigmaQ, c.SigmaQ, 1e-6L * c.SigmaQ + 1e-30L)) << c.Quadratic;
    EXPECT_TRUE(Near(fit.Chi2Reduced, c.Chi2, 1e-6L * c.Chi2)) << c.Quadratic;
    EXPECT_TRUE(Near(fit.Covariance[0][1], c.CovT0P, 1e-5L * std::fabs(c.CovT0P))) << c.Quadratic;
    // The propagated error at E = 0 is the error of T0; later it grows with the covariance.
    EXPECT_TRUE(Near(EphemerisSigmaAt(fit, 0), fit.SigmaT0, 1e-15L));
    EXPECT_TRUE(Near(EphemerisSigmaAt(fit, reference::FutureEpoch), c.SigmaAtFuture,
                     1e-6L * c.SigmaAtFuture))
        << c.Quadratic;
  }
}

TEST(FitEphemeris, EqualWeightsAreOrdinaryLeastSquares) {
  // Three exact points on T = 10 + 2E and one 0.3 above: the line moves by the mean shift.
  std::vector<Timing> timings;
  for (const Real e : {0.0L, 1.0L, 2.0L, 3.0L}) {
    Timing t;
    t.Epoch = e;
    t.Time = 10 + 2 * e + (e == 3 ? 0.3L : 0);
    t.HasEpoch = true;
    timings.push_back(t);
  }
  const auto fitted = FitEphemeris(timings, false, EphemerisWeights::Equal);
  ASSERT_TRUE(std::holds_alternative<EphemerisFit>(fitted));
  const EphemerisFit& fit = std::get<EphemerisFit>(fitted);
  // By hand: slope = 0.09 + 2, intercept = 10 - 0.06.
  EXPECT_TRUE(Near(fit.P, 2.09L, 1e-15L));
  EXPECT_TRUE(Near(fit.T0, 9.94L, 1e-15L));
}

TEST(FitEphemeris, RefusesTooFewTimingsAndMissingErrorsAndEpochs) {
  std::vector<Timing> three = ReferenceTimings();
  three.resize(3);
  EXPECT_TRUE(
      std::holds_alternative<std::string>(FitEphemeris(three, true, EphemerisWeights::Sigma)));
  EXPECT_TRUE(
      std::holds_alternative<EphemerisFit>(FitEphemeris(three, false, EphemerisWeights::Sigma)));
  std::vector<Timing> noError = ReferenceTimings();
  noError[4].Error = 0;
  const auto refused = FitEphemeris(noError, false, EphemerisWeights::Sigma);
  ASSERT_TRUE(std::holds_alternative<std::string>(refused));
  EXPECT_NE(std::get<std::string>(refused).find("has no error"), std::string::npos);
  EXPECT_TRUE(
      std::holds_alternative<EphemerisFit>(FitEphemeris(noError, false, EphemerisWeights::Equal)));
  std::vector<Timing> noEpoch = ReferenceTimings();
  noEpoch[2].HasEpoch = false;
  EXPECT_TRUE(
      std::holds_alternative<std::string>(FitEphemeris(noEpoch, false, EphemerisWeights::Sigma)));
}

TEST(FitEphemeris, NamesTheTimingBeyondThreeSigma) {
  std::vector<Timing> timings = ReferenceTimings();
  timings[7].Time += 0.01L;  // about 25 of its errors
  const auto fitted = FitEphemeris(timings, true, EphemerisWeights::Sigma);
  ASSERT_TRUE(std::holds_alternative<EphemerisFit>(fitted));
  const EphemerisFit& fit = std::get<EphemerisFit>(fitted);
  EXPECT_EQ(fit.Outliers, std::vector<int>{7});
  const std::vector<std::string> lines = EphemerisReportLines(fit, timings, {});
  EXPECT_NE(lines.back().find("beyond 3 sigma: " + base::ExactText(timings[7].Time)),
            std::string::npos)
      << lines.back();
}

// The elements' table read back keeps every digit and the covariances.
TEST(EphemerisTable, ReadsBackWhatItWrites) {
  const auto fitted = FitEphemeris(ReferenceTimings(), true, EphemerisWeights::Sigma);
  const EphemerisFit& fit = std::get<EphemerisFit>(fitted);
  const table::TimeScale scale{table::TimeStandard::Tdb, table::TimeReference::Barycentric, 0};
  for (const bool csv : {false, true}) {
    const formats::ColumnTable columns = EphemerisTableOf(fit, scale);
    const std::string text =
        csv ? formats::CsvColumnText(columns) : formats::EcsvColumnText(columns);
    const std::optional<ReadEphemeris> read = ReadEphemerisText(text);
    ASSERT_TRUE(read) << text;
    EXPECT_EQ(read->Fit.T0, fit.T0);
    EXPECT_EQ(read->Fit.P, fit.P);
    EXPECT_EQ(read->Fit.Q, fit.Q);
    EXPECT_EQ(read->Fit.Covariance[1][2], fit.Covariance[1][2]);
    EXPECT_EQ(read->Fit.Covariance[2][1], fit.Covariance[1][2]);
    EXPECT_TRUE(Near(EphemerisSigmaAt(read->Fit, 1234.5L), EphemerisSigmaAt(fit, 1234.5L), 1e-18L));
    ASSERT_TRUE(read->Scale);
    EXPECT_EQ(*read->Scale, scale);
  }
}

}  // namespace
}  // namespace zet::analysis
