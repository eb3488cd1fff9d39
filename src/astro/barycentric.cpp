#include "astro/barycentric.h"

#include <cmath>

#include "analysis/extended_trig.h"
#include "astro/time_conversion.h"

namespace zet::astro {

namespace {
constexpr TermKind S = TermKind::Sine;
constexpr TermKind C = TermKind::Constant;
constexpr TermKind L = TermKind::Secular;
constexpr TermKind ST = TermKind::SineTimesT;
constexpr int X = 0, Y = 1, Z = 2;

constexpr Real SpeedOfLight = 299792458;            // m/s
// With these two constants 1 AU of path is about 499.01 s, or 0.005776 days.
constexpr Real AstronomicalUnit = 149600000000.0L;  // m
constexpr Real EpochJ2000 = 51545;                  // reduced Julian date
constexpr Real JulianCentury = 36525;               // days
// Divided by 3600 before use: about 23.4393 degrees.
constexpr Real Obliquity = 84381.4091L;             // arcseconds
constexpr Real PolarTurn = -0.093L;                 // arcseconds
}  // namespace

// The leading X and Y terms share one rate, about a turn per year, with phases some 90 degrees
// apart, which makes the nearly circular orbit. Constant and secular terms leave Rate and Phase at
// 0, as neither is read for them. Changing the order of terms can change the last digits of the
// sums.
const std::array<SeriesTerm, 19> EarthTerms = {{
    {X, 0.999829L, 35999.37285L, 190.46732L, S},
    {X, 0.005611L, 0, 0, C},
    {X, 0.008353L, 71998.746L, 187.996L, S},
    {X, 0.000105L, 107998.1L, 185.5L, S},
    {X, 0.000031L, 481266, 128, S},
    {X, 0.000026L, 3035, 123, S},
    {X, 0.000021L, 9038, 153, S},
    {X, 0.000123L, 0, 0, L},
    {X, 0.000052L, 71999, 73, ST},
    {Y, 0.999892L, 35999.37285L, 100.46558L, S},
    {Y, -0.024427L, 0, 0, C},
    {Y, 0.008353L, 71998.746L, 97.994L, S},
    {Y, 0.000105L, 107998.1L, 95.5L, S},
    {Y, 0.000031L, 481266, 38, S},
    {Y, 0.000026L, 3035, 34, S},
    {Y, 0.000021L, 9038, 243, S},
    {Y, 0.000093L, 0, 0, L},
    {Y, 0.000052L, 71999, 343, ST},
    {Z, 0.000228L, 35999, 285, ST},
}};

// X, Y and Z repeat the same few rates, which is what makes sharing the sines worthwhile: the 36
// terms of both tables need only 14 distinct rates.
const std::array<SeriesTerm, 17> BarycentreTerms = {{
    {X, 0.004957L, 3034.91L, 124.35L, S},
    {X, 0.002718L, 1222.11L, 140.1L, S},
    {X, 0.001554L, 218.49L, 34.36L, S},
    {X, 0.000835L, 428.47L, 44.05L, S},
    {X, -0.000294L, 0, 0, C},
    {X, 0.00012L, 6069.8L, 144.4L, S},
    {X, 0.000076L, 2444.2L, 95.7L, S},
    {Y, 0.004955L, 3034.91L, 34.36L, S},
    {Y, 0.002722L, 1222.11L, 50.06L, S},
    {Y, 0.001554L, 218.49L, 304.34L, S},
    {Y, 0.000834L, 428.47L, 314.05L, S},
    {Y, -0.000339L, 0, 0, C},
    {Y, 0.00012L, 6069.8L, 54.4L, S},
    {Y, 0.000076L, 2444.2L, 5.7L, S},
    {Z, 0.000118L, 1222.11L, 296.4L, S},
    {Z, 0.000113L, 3034.91L, 293.89L, S},
    {Z, 0.000048L, 218.49L, 172.57L, S},
}};

template <std::size_t N>
void DelaySeries::Prepare(const std::array<SeriesTerm, N>& from, std::array<Prepared, N>& to) {
  // Looks up each term's rate among those already stored and adds it if new. The second call goes
  // on with the list of the first, so the tables could share rates too. Exact comparison is
  // enough, because equal table entries times the same factor give equal products. The list cannot
  // overflow: it has room for one rate per term.
  for (std::size_t i = 0; i < N; ++i) {
    const SeriesTerm& term = from[i];
    Prepared& p = to[i];
    p.Axis = term.Axis;
    p.Amplitude = term.Amplitude;
    p.Kind = term.Kind;
    p.Angle = -1;
    // Constant and secular terms keep Angle -1, which Sum never uses as an index for these kinds.
    if (term.Kind != TermKind::Sine && term.Kind != TermKind::SineTimesT) continue;
    const Real rate = term.Rate * degreeFactor_;
    std::size_t k = 0;
    while (k < rateCount_ && rates_[k] != rate) ++k;
    if (k == rateCount_) rates_[rateCount_++] = rate;
    p.Angle = static_cast<int>(k);
    analysis::SinCos(term.Phase * degreeFactor_, p.SinPhase, p.CosPhase);
  }
}

DelaySeries::DelaySeries(Real rightAscensionHours, Real declinationDegrees, Real degreeFactor)
    : degreeFactor_(degreeFactor) {
  // Prepare reads degreeFactor_, so that member has to be set before the body runs.
  Prepare(EarthTerms, earth_);
  Prepare(BarycentreTerms, barycentre_);
  Real sinA, cosA, sinD, cosD;
  // An hour of right ascension is 15 degrees: 6 h gives 90 degrees, and the star vector becomes
  // (0, cosD, sinD).
  analysis::SinCos(15 * rightAscensionHours * degreeFactor, sinA, cosA);
  analysis::SinCos(declinationDegrees * degreeFactor, sinD, cosD);
  star_ = {cosA * cosD, sinA * cosD, sinD};
  Real sinE, cosE, sinP, cosP;
  analysis::SinCos(Obliquity / 3600 * degreeFactor, sinE, cosE);
  analysis::SinCos(PolarTurn / 3600 * degreeFactor, sinP, cosP);
  // x = cos p X - sin p (cos e Y - sin e Z), y = sin p X + cos p (cos e Y - sin e Z),
  // z = sin e Y + cos e Z.
  const Real m[3][3] = {
      {cosP, -sinP * cosE, sinP * sinE}, {sinP, cosP * cosE, -cosP * sinE}, {0, sinE, cosE}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) rotation_[i][j] = m[i][j];
}

DelaySeries::Angles DelaySeries::AnglesAt(Real t) const {
  Angles angles;
  angles.T = (t - EpochJ2000) / JulianCentury;
  // Only the first rateCount_ entries are filled and the others hold no value; Prepare hands out
  // indices below rateCount_ only.
  for (std::size_t k = 0; k < rateCount_; ++k)
    analysis::SinCos(rates_[k] * angles.T, angles.Sine[k], angles.Cosine[k]);
  return angles;
}

template <std::size_t N>
Vector DelaySeries::Sum(const std::array<Prepared, N>& terms, const Angles& angles) {
  const Real T = angles.T;
  const auto& sines = angles.Sine;
  const auto& cosines = angles.Cosine;
  Vector sum{0, 0, 0};
  for (const Prepared& p : terms) {
    Real value = p.Amplitude;
    switch (p.Kind) {
      case TermKind::Constant:
        break;
      case TermKind::Secular:
        value *= T;
        break;
      case TermKind::Sine:
        // sin(a + b) = sin a cos b + cos a sin b, with a the angle that grows with T and b the
        // fixed phase. At T = 0 this leaves Amplitude times SinPhase.
        value *= sines[p.Angle] * p.CosPhase + cosines[p.Angle] * p.SinPhase;
        break;
      case TermKind::SineTimesT:
        value *= T * (sines[p.Angle] * p.CosPhase + cosines[p.Angle] * p.SinPhase);
        break;
    }
    sum[p.Axis] += value;
  }
  return sum;
}

Vector DelaySeries::EarthFromSun(Real t) const {
  return Sum(earth_, AnglesAt(t));
}
Vector DelaySeries::BarycentreFromSun(Real t) const {
  return Sum(barycentre_, AnglesAt(t));
}

Real DelaySeries::Delay(Real t) const {
  const Angles angles = AnglesAt(t);
  const Vector e = Sum(earth_, angles);
  const Vector s = Sum(barycentre_, angles);
  // Both positions are counted from the Sun, so their difference is the Earth as seen from the
  // barycentre.
  const Vector r = {e[0] - s[0], e[1] - s[1], e[2] - s[2]};
  Real projection = 0;
  // Rotates the offset to the equatorial frame and takes its dot product with the star's unit
  // vector. The result, in AU, is positive when the Earth is on the star's side of the barycentre,
  // where the light arrives first.
  for (int i = 0; i < 3; ++i)
    projection +=
        (rotation_[i][0] * r[0] + rotation_[i][1] * r[1] + rotation_[i][2] * r[2]) * star_[i];
  return projection * AstronomicalUnit / SpeedOfLight / 3600 / 24;
}

Real EarthBarycentricDelay(Real t, Real rightAscensionHours, Real declinationDegrees,
                           Real degreeFactor) {
  // Prepares the whole series for a single time; for many times keep a DelaySeries and call Delay.
  return DelaySeries(rightAscensionHours, declinationDegrees, degreeFactor).Delay(t);
}

ConversionResult ConvertBarycentricTimes(std::vector<Real>& time, int rowCount,
                                         const StarCoordinates& star, bool toGeocentric,
                                         base::Parallelism threads) {
  const DelaySeries series(star.RightAscension, star.Declination);
  const auto delay = [&series](Real t) { return series.Delay(t); };
  return ConvertTimes(time, rowCount, toGeocentric, delay, delay, threads);
}

}  // namespace zet::astro
