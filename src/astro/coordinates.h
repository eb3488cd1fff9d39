#pragma once
// Star and site coordinates as users type them, read by one rule everywhere: the barycentric
// dialog's six fields and one-line text, the air-mass dialog, the prediction dialog and the
// shell's options.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "astro/barycentric.h"

namespace zet::astro {

// R.A. hours, minutes, seconds; Dec. degrees (with its sign), minutes, seconds.
using CoordinateFields = std::array<std::string, 6>;

constexpr const char* InitialCoordinateText = "00 00 00.00+00 00 00.0";
constexpr const char* CoordinateFormatHint = "hh mm ss.ss+dd mm ss.ss";
constexpr const char* InvalidCoordinatesMessage =
    "Invalid input in coordinates:\nhh mm ss\ndd mm ss";

// ">>": hours and minutes up to a blank each, seconds up to the first "+" (else "-"), then
// degrees and minutes up to a blank, the rest the seconds. No check; a missing separator leaves
// that field empty and the text as it was.
CoordinateFields SplitCoordinates(std::string_view text);

// What a coordinate measures, which fixes its unit and its range: right ascension 0 <= h < 24,
// declination and latitude |d| <= 90, longitude (hours, east positive) |h| < 24.
enum class CoordinateKind { RightAscension, Declination, Longitude, Latitude };

struct CoordinateRefusal {
  bool Form = false;    // the text is no coordinate at all (as opposed to one out of range)
  std::string Message;  // names the coordinate, the text and the reason
};

// "hh:mm:ss.s", "hh mm ss.s", "hh:mm", decimal hours or degrees, or the compact hhmmss (five or
// six digits, a number no coordinate can be). One sign, anywhere before the first digit, blanks
// around it allowed; "." or "," as the decimal point; minutes and seconds below 60.
std::variant<Real, CoordinateRefusal> ParseCoordinate(std::string_view text, CoordinateKind kind);

// The dialog's six fields, each a number, as "h m s" and "d m s" by the rule above. A field that
// is empty or no number refuses with InvalidCoordinatesMessage, a value out of range with the
// rule's message.
std::variant<StarCoordinates, std::string> ParseCoordinateFields(const CoordinateFields& fields);

// Right ascension and declination as two texts by the rule above; the refusal's message.
std::variant<StarCoordinates, std::string> ParseStarCoordinates(std::string_view rightAscension,
                                                                std::string_view declination);

}  // namespace zet::astro
