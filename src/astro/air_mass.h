#pragma once
// The air mass of a star seen from a site, as the secant of its zenith distance, for every row of
// the table, kept in a list and appended to the table as a new channel.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "astro/barycentric.h"
#include "table/observation_table.h"

namespace zet::astro {

// The air-mass dialog's four numbers: the star's right ascension (hours) and declination
// (degrees), the site's longitude (hours, east positive) and latitude (degrees).
struct AirMassCoordinates {
  Real RightAscension = 0;
  Real Declination = 0;
  Real Longitude = 0;
  Real Latitude = 0;
};

// What the dialog shows when its fields are empty.
constexpr AirMassCoordinates DefaultAirMassCoordinates{19.231833333333333334L,
                                                       12.300638888888888889L, 0.19772L, 39.64388L};

// The dialog's texts read by ParseCoordinate as right ascension, declination, longitude and
// latitude; the refusal's message when one is not a coordinate or out of its range.
std::variant<AirMassCoordinates, std::string> ParseAirMassFields(
    const std::array<std::string, 4>& fields);

// The air mass of every row (index = row), present where the star was above the horizon. Kept
// until the next computation; rows deleted or added afterwards are not followed.
struct AirMass {
  std::vector<Real> Value;
  std::vector<std::uint8_t> Present;
  int Channel = 0;  // the channel the values went to
  bool Computed() const { return !Value.empty(); }
  bool Has(int row) const {
    return row >= 1 && static_cast<std::size_t>(row) < Present.size() && Present[row] != 0;
  }
};

// The secant of the zenith distance from the sidereal time, prepared once for one star and site.
class AirMassModel {
 public:
  explicit AirMassModel(const AirMassCoordinates& coordinates);
  // At a geocentric reduced Julian date; nullopt at or below the horizon.
  std::optional<Real> AtGeocentric(Real t) const;
  // At a barycentric reduced Julian date, the table's times: first back to the Earth.
  std::optional<Real> At(Real t) const;

 private:
  DelaySeries series_;
  Real rightAscension_;  // radians
  Real longitude_;       // revolutions
  Real a_, b_;           // sin(dec) sin(lat), cos(dec) cos(lat)
};

// Local sidereal time in revolutions at a geocentric reduced Julian date, for a longitude in
// revolutions east: Newcomb's sidereal time of the day's 0h UT plus the sidereal rate since.
Real LocalSiderealTime(Real t, Real longitudeRevolutions);

struct AirMassRun {
  bool Added = false;  // false: 52 channels, no room for one more; nothing changed
  int Channel = 0;     // the channel that holds the air mass
  int BelowHorizon = 0;
};

// Computes the air mass of rows 1..RowCount into `airMass` and channel ShownChannels + 1, whose
// flags mark where a value exists; ChannelCount and ShownChannels take the channel in. The rows
// are computed on up to `threads` threads.
AirMassRun ComputeAirMass(table::ObservationTable& table, const AirMassCoordinates& coordinates,
                          AirMass& airMass, base::Parallelism threads);

// "Air mass in channel 5" and the rows without one; the refusal when there was no room.
std::string AirMassMessage(const AirMassRun& run);

}  // namespace zet::astro
