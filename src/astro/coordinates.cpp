/*
 * Cuts one typed line into six text fields and, as a separate step, turns six such fields into
 * decimal hours and degrees. Splitting judges nothing; only the second step refuses a field that
 * is not a number.
 */
#include "astro/coordinates.h"

#include <cmath>

#include "base/decimal_text.h"

namespace zet::astro {
namespace {

// The text before `position` (none when the separator is missing); the text is cut after it.
std::string TakeBefore(std::string_view& text, std::size_t position, bool keepSeparator) {
  if (position == std::string_view::npos) return {};
  std::string field(text.substr(0, position));
  text.remove_prefix(keepSeparator ? position : position + 1);
  return field;
}

}  // namespace

CoordinateFields SplitCoordinates(std::string_view text) {
  CoordinateFields fields;
  fields[0] = TakeBefore(text, text.find(' '), false);
  fields[1] = TakeBefore(text, text.find(' '), false);
  std::size_t sign = text.find('+');
  if (sign == std::string_view::npos) sign = text.find('-');
  // The sign stays in the text and so becomes the first character of the degrees field, where
  // ParseCoordinateFields looks for it: "05.5-10 30 00" gives "05.5", then "-10".
  fields[2] = TakeBefore(text, sign, true);
  fields[3] = TakeBefore(text, text.find(' '), false);
  fields[4] = TakeBefore(text, text.find(' '), false);
  fields[5] = std::string(text);
  return fields;
}

std::optional<StarCoordinates> ParseCoordinateFields(const CoordinateFields& fields) {
  Real value[6];
  for (int i = 0; i < 6; ++i)
    if (!base::ParseDecimal(fields[i], value[i])) return std::nullopt;
  StarCoordinates star;
  star.RightAscension = value[0] + (value[1] + value[2] / 60) / 60;
  star.Declination = std::fabs(value[3]) + (value[4] + value[5] / 60) / 60;
  // The sign goes on last, so that minutes and seconds add to the size of the angle: "-10", "30",
  // "0" gives 10.5, then -10.5, not -9.5.
  if (!fields[3].empty() && fields[3][0] == '-') star.Declination = -star.Declination;
  return star;
}

}  // namespace zet::astro
