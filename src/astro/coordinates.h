#pragma once
// The star's coordinates as the barycentric dialog takes them: one line split into six fields,
// and the six fields read as right ascension and declination.
#include <array>
#include <optional>
#include <string>
#include <string_view>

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

// Hours + (minutes + seconds/60)/60; the declination likewise from |degrees|, negative when the
// degrees field begins with "-" (so "-00" 30' is -0.5). Each field is a decimal number with "."
// or ","; nullopt when one is not.
std::optional<StarCoordinates> ParseCoordinateFields(const CoordinateFields& fields);

}  // namespace zet::astro
