#pragma once
// The light time between the Earth and the solar-system barycentre from a short trigonometric
// series in time, and the conversion of a table's times with it.
//
// Folder astro/: barycentric series, coordinates, name lookup and the stars list. Includes
// table/, analysis/, base/ and ERFA only; no Qt. Mirrored by app/astro_commands and
// cli/barycentric_command, cli/resolve_command.
#include <array>
#include <vector>

#include "base/real.h"
#include "base/thread_pool.h"

namespace zet::astro {

using base::Real;

// 3.1415926/180: the series was fitted with this factor, so the correction keeps it.
constexpr Real BarycentricDegreeFactor = 0.0174532922222222222L;
constexpr Real ExactDegreeFactor = 3.14159265358979323846264338327950288L / 180;

enum class TermKind {
  Sine,        // Amplitude sin(Rate T + Phase)
  Constant,    // Amplitude
  Secular,     // Amplitude T
  SineTimesT,  // Amplitude T sin(Rate T + Phase)
};

// One term of a coordinate (0 = X, 1 = Y, 2 = Z) in AU; Rate in degrees per Julian century,
// Phase in degrees.
struct SeriesTerm {
  int Axis;
  Real Amplitude;
  Real Rate;
  Real Phase;
  TermKind Kind;
};

// The Earth from the Sun, and the barycentre from the Sun, in the ecliptic of J2000, in the
// order they are summed.
extern const std::array<SeriesTerm, 19> EarthTerms;
extern const std::array<SeriesTerm, 17> BarycentreTerms;

using Vector = std::array<Real, 3>;

// The series prepared once for a star and a degree factor: Delay costs one sine and cosine per
// distinct rate instead of one per term.
class DelaySeries {
 public:
  DelaySeries(Real rightAscensionHours, Real declinationDegrees,
              Real degreeFactor = BarycentricDegreeFactor);

  // The Earth's heliocentric position (first table) and the barycentre's (second table) at
  // T = (t - 51545) / 36525, t a Julian date reduced by 2400000; AU, ecliptic of J2000.
  Vector EarthFromSun(Real t) const;
  Vector BarycentreFromSun(Real t) const;
  // Days by which the arrival at the barycentre is later than at the Earth.
  Real Delay(Real t) const;

 private:
  struct Prepared {
    int Axis;
    int Angle;  // index into the distinct rates; -1 for a term without a sine
    Real Amplitude;
    Real CosPhase, SinPhase;
    TermKind Kind;
  };
  static constexpr std::size_t MaxRates = EarthTerms.size() + BarycentreTerms.size();
  struct Angles {
    Real T;
    std::array<Real, MaxRates> Sine, Cosine;
  };
  Angles AnglesAt(Real t) const;
  template <std::size_t N>
  static Vector Sum(const std::array<Prepared, N>& terms, const Angles& angles);
  template <std::size_t N>
  void Prepare(const std::array<SeriesTerm, N>& from, std::array<Prepared, N>& to);

  Real degreeFactor_;
  std::array<Real, MaxRates> rates_{};  // distinct rates, radians per century
  std::size_t rateCount_ = 0;
  std::array<Prepared, EarthTerms.size()> earth_{};
  std::array<Prepared, BarycentreTerms.size()> barycentre_{};
  Vector star_{};          // unit vector to the star in the equatorial frame
  Real rotation_[3][3]{};  // ecliptic to equatorial, with the small turn about the pole
};

// The same for one time: t is used as given (a reduced Julian date is expected).
Real EarthBarycentricDelay(Real t, Real rightAscensionHours, Real declinationDegrees,
                           Real degreeFactor = BarycentricDegreeFactor);

// t - 2400000 for a full Julian date, t itself otherwise.
inline Real ReducedJulianDate(Real t) {
  return t > 2400000 ? t - 2400000 : t;
}

struct StarCoordinates {
  Real RightAscension = 0;  // hours
  Real Declination = 0;     // degrees
};

struct ConversionResult {
  bool Failed = false;
  int FailedRow = 0;  // the row whose time did not convert; rows before it are converted
};

// Rows 1..rowCount of `time` to the barycentre (a full Julian date comes back reduced by
// 2400000) or, with `toGeocentric`, back again (the time keeps its form). A time that is not a
// finite number stops the conversion there: it and the rows after it stay as they were. The
// offsets are computed on up to `threads` threads.
ConversionResult ConvertBarycentricTimes(std::vector<Real>& time, int rowCount,
                                         const StarCoordinates& star, bool toGeocentric,
                                         base::Parallelism threads);

}  // namespace zet::astro
