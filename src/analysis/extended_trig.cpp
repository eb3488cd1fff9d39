#include "analysis/extended_trig.h"

#include <array>
#include <cmath>

namespace zet::analysis {
namespace {

using base::Real;

constexpr int Steps = 256;  // the table holds sin and cos of k pi/128, k = 0..255
// pi as the nearest extended value, and what that value lacks of pi.
constexpr Real PiHigh = 3.14159265358979323851281e+00L;
constexpr Real PiLow = -5.01655761266833202345e-20L;
constexpr Real Limit = 1e7L;

// Constants are doubles wherever a double holds them exactly or their error cannot show: x87
// loads a double far faster than an extended value.
struct Reduction {
  double InverseStep;          // 128 / pi, only to choose k
  double Step1, Step2, Step3;  // pi / 128 = Step1 + Step2 + Step3; Step1 and Step2 exact
  std::array<double, Steps> SineHigh, SineLow, CosineHigh, CosineLow;
  Reduction() {
    const Real step = PiHigh / 128;
    InverseStep = static_cast<double>(128 / PiHigh);
    int exponent = 0;
    const Real mantissa = std::frexp(step, &exponent);
    // 34 bits: k * Step1 stays exact for every k of an argument below Limit.
    const Real step1 = std::ldexp(std::trunc(std::ldexp(mantissa, 34)), exponent - 34);
    Step1 = static_cast<double>(step1);
    Step2 = static_cast<double>(step - step1);
    Step3 = static_cast<double>(PiLow / 128);
    for (int k = 0; k < Steps; ++k) {
      const Real sine = std::sin(k * step + k * PiLow / 128);
      const Real cosine = std::cos(k * step + k * PiLow / 128);
      SineHigh[k] = static_cast<double>(sine);
      SineLow[k] = static_cast<double>(sine - SineHigh[k]);
      CosineHigh[k] = static_cast<double>(cosine);
      CosineLow[k] = static_cast<double>(cosine - CosineHigh[k]);
    }
  }
};

const Reduction& Table() {
  static const Reduction table;
  return table;
}

}  // namespace

void SinCos(Real x, Real& sine, Real& cosine) {
  if (!(std::fabs(x) < Limit)) {
    sine = std::sin(x);
    cosine = std::cos(x);
    return;
  }
  const Reduction& t = Table();
  // Round to the nearest integer by the 64-bit mantissa: far cheaper than nearbyint.
  constexpr double Shifter = 0x1.8p63;
  const Real k = (x * t.InverseStep + Shifter) - Shifter;
  const Real r = ((x - k * t.Step1) - k * t.Step2) - k * t.Step3;  // |r| <= pi/256
  const int index = static_cast<int>(static_cast<long long>(k) & (Steps - 1));
  const Real r2 = r * r;
  // Taylor series; the first omitted terms are below 1e-22 for |r| <= pi/256. Only 1/6 needs
  // the extended format; the later terms are too small for a double's error to show.
  constexpr Real S3 = 1.0L / 6;
  constexpr double S5 = 1.0 / 120, S7 = 1.0 / 5040, C2 = 0.5, C4 = 1.0 / 24, C6 = 1.0 / 720,
                   C8 = 1.0 / 40320;
  const Real sr = r + r * r2 * (-S3 + r2 * (S5 - r2 * S7));
  const Real cr = 1 - r2 * (C2 - r2 * (C4 - r2 * (C6 - r2 * C8)));
  const Real ts = static_cast<Real>(t.SineHigh[index]) + t.SineLow[index];
  const Real tc = static_cast<Real>(t.CosineHigh[index]) + t.CosineLow[index];
  sine = ts * cr + tc * sr;
  cosine = tc * cr - ts * sr;
}

}  // namespace zet::analysis
