#include "astro/air_mass.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "astro/coordinates.h"
#include "base/thread_pool.h"

namespace zet::astro {

namespace {

constexpr Real TwoPi = 6.283185307179586L;
// Sidereal turns per day of UT: 366.25 turns in 365.25 days, about 1.002738.
constexpr Real SiderealRate = 366.25L / 365.25L;

}  // namespace

std::variant<AirMassCoordinates, std::string> ParseAirMassFields(
    const std::array<std::string, 4>& fields) {
  constexpr CoordinateKind kinds[4] = {CoordinateKind::RightAscension, CoordinateKind::Declination,
                                       CoordinateKind::Longitude, CoordinateKind::Latitude};
  std::array<Real, 4> values{};
  for (int i = 0; i < 4; ++i) {
    const auto parsed = ParseCoordinate(fields[i], kinds[i]);
    if (const auto* refusal = std::get_if<CoordinateRefusal>(&parsed)) return refusal->Message;
    values[i] = std::get<Real>(parsed);
  }
  return AirMassCoordinates{values[0], values[1], values[2], values[3]};
}

Real LocalSiderealTime(Real t, Real longitudeRevolutions) {
  // A reduced Julian date ends in .5 at 0h UT. For t = 50000.25 dayStart is 50000.5, so t -
  // dayStart is -0.25 and the sidereal time is counted back from that midnight.
  const Real dayStart = std::trunc(t) + 0.5L;
  const Real centuries = (dayStart - 15020) / 36525;
  Real theta0 = 0.276919398L + 100.00213592L * centuries + 0.0000010752314L * centuries * centuries;
  // Drops the whole turns. The returned sum is not reduced again and may lie outside 0..1, which
  // the cosine in AtGeocentric does not mind.
  theta0 -= std::trunc(theta0);
  return theta0 + (t - dayStart) * SiderealRate + longitudeRevolutions;
}

AirMassModel::AirMassModel(const AirMassCoordinates& c)
    : series_(c.RightAscension, c.Declination, ExactDegreeFactor),
      rightAscension_(c.RightAscension / 24 * TwoPi),
      longitude_(c.Longitude / 24) {
  const Real declination = c.Declination / 360 * TwoPi;
  const Real latitude = c.Latitude / 360 * TwoPi;
  a_ = std::sin(declination) * std::sin(latitude);
  b_ = std::cos(declination) * std::cos(latitude);
}

std::optional<Real> AirMassModel::AtGeocentric(Real t) const {
  const Real hourAngle = LocalSiderealTime(t, longitude_) * TwoPi - rightAscension_;
  const Real cosZ = a_ + b_ * std::cos(hourAngle);
  // Written as a negation so that a NaN is refused too, along with zero and negative cosines.
  if (!(cosZ > 0)) return std::nullopt;
  return 1 / cosZ;
}

std::optional<Real> AirMassModel::At(Real t) const {
  // The delay is evaluated at the barycentric time itself, without iteration: over the few minutes
  // of light time it changes by far less than a second.
  return AtGeocentric(t - series_.Delay(t));
}

AirMassRun ComputeAirMass(table::ObservationTable& table, const AirMassCoordinates& coordinates,
                          AirMass& airMass, base::Parallelism threads) {
  AirMassRun run;
  const int channel = table.ShownChannels + 1;
  if (channel > base::MaxChannels) return run;
  run.Added = true;
  run.Channel = channel;
  airMass.Channel = channel;

  const int rows = table.RowCount;
  table.UseChannel(channel);
  table::Channel& column = table.Channels[channel];
  airMass.Value.assign(static_cast<std::size_t>(rows) + 1, 0);
  airMass.Present.assign(static_cast<std::size_t>(rows) + 1, 0);
  const AirMassModel model(coordinates);
  // Times of a known scale are moved to JD - 2400000; those taken at the Earth need no way back
  // from the barycentre. Unknown times are reduced barycentric dates, as they always were.
  const table::TimeScale& scale = table.Times;
  const Real shift = scale.Known() ? scale.Offset - 2400000 : 0;
  const bool geocentric = scale.Reference == table::TimeReference::Julian;
  auto airMassAt = [&](Real t) {
    return geocentric ? model.AtGeocentric(t + shift) : model.At(t + shift);
  };
  constexpr int BlockRows = 8192;
  const int blocks = (rows + BlockRows - 1) / BlockRows;
  std::atomic<int> below{0};
  base::ParallelFor(blocks, blocks > 4 ? threads.Threads : 1, [&](int block) {
    const int last = std::min(rows, (block + 1) * BlockRows);
    int blockBelow = 0;
    for (int r = block * BlockRows + 1; r <= last; ++r) {
      const std::optional<Real> x = airMassAt(table.Time[r]);
      airMass.Value[r] = x.value_or(0);
      airMass.Present[r] = x ? 1 : 0;
      column.Value[r] = x.value_or(0);
      column.PointFlag[r] = x ? 1 : 0;
      if (!x) ++blockBelow;
    }
    below += blockBelow;
  });
  run.BelowHorizon = below;
  table.ShownChannels = channel;
  table.ChannelCount = std::max(table.ChannelCount, channel);
  return run;
}

std::string AirMassMessage(const AirMassRun& run) {
  if (!run.Added)
    return "There is no room for the air mass: all " + std::to_string(base::MaxChannels) +
           " channels are in use.";
  std::string text = "Air mass in channel " + std::to_string(run.Channel) + ".";
  if (run.BelowHorizon > 0)
    text += " " + std::to_string(run.BelowHorizon) +
            (run.BelowHorizon == 1 ? " row has" : " rows have") +
            " the star at or below the horizon: no air mass there.";
  return text;
}

}  // namespace zet::astro
