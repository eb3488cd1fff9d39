#include "astro/coordinates.h"

#include <cmath>
#include <vector>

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

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

const char* NameOf(CoordinateKind kind) {
  switch (kind) {
    case CoordinateKind::RightAscension:
      return "R.A.";
    case CoordinateKind::Declination:
      return "Dec.";
    case CoordinateKind::Longitude:
      return "longitude";
    case CoordinateKind::Latitude:
      return "latitude";
  }
  return "";
}

// The parts between ":" or runs of blanks; empty when a part is missing ("12::30", "12:").
std::vector<std::string_view> PartsOf(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t start = i;
    while (i < text.size() && !IsBlank(text[i]) && text[i] != ':') ++i;
    if (i == start) return {};
    parts.push_back(text.substr(start, i - start));
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i < text.size() && text[i] == ':') {
      ++i;
      while (i < text.size() && IsBlank(text[i])) ++i;
      if (i == text.size()) return {};
    }
  }
  return parts;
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

std::variant<Real, CoordinateRefusal> ParseCoordinate(std::string_view text, CoordinateKind kind) {
  const bool hours = kind == CoordinateKind::RightAscension || kind == CoordinateKind::Longitude;
  const std::string quoted = std::string(NameOf(kind)) + " \"" + std::string(text) + "\"";
  const CoordinateRefusal noForm{
      true, quoted + " is not a coordinate: hh:mm:ss.s, hh mm ss.s or decimal " +
                (hours ? "hours" : "degrees")};
  // The sign may stand anywhere before the first digit, blanks on either side of it.
  std::size_t i = 0;
  bool negative = false, signed_ = false;
  for (; i < text.size() && !IsDigit(text[i]) && text[i] != '.' && text[i] != ','; ++i) {
    if (IsBlank(text[i])) continue;
    if ((text[i] != '+' && text[i] != '-') || signed_) return noForm;
    signed_ = true;
    negative = text[i] == '-';
  }
  std::vector<std::string_view> parts = PartsOf(text.substr(i));
  if (parts.empty() || parts.size() > 3) return noForm;
  std::string compact[3];
  if (parts.size() == 1 && (parts[0].size() == 5 || parts[0].size() == 6) &&
      parts[0].find_first_not_of("0123456789") == std::string_view::npos) {
    compact[0] = parts[0].substr(0, 2);
    compact[1] = parts[0].substr(2, 2);
    compact[2] = parts[0].substr(4);
    parts.assign({compact[0], compact[1], compact[2]});
  }
  Real value[3] = {0, 0, 0};
  for (std::size_t p = 0; p < parts.size(); ++p) {
    if (parts[p][0] == '+' || parts[p][0] == '-' || !base::ParseDecimal(parts[p], value[p]) ||
        !std::isfinite(value[p]))
      return noForm;
    if (p > 0 && !(value[p] < 60))
      return CoordinateRefusal{false, quoted + ": minutes and seconds must be below 60"};
  }
  Real total = value[0] + (value[1] + value[2] / 60) / 60;
  if (negative) total = -total;
  const char* range = nullptr;
  switch (kind) {
    case CoordinateKind::RightAscension:
      if (!(total >= 0 && total < 24)) range = " is outside 0 h to 24 h";
      break;
    case CoordinateKind::Longitude:
      if (!(std::fabs(total) < 24)) range = " is not within 24 h either side";
      break;
    case CoordinateKind::Declination:
    case CoordinateKind::Latitude:
      if (!(std::fabs(total) <= 90)) range = " is beyond 90 degrees";
      break;
  }
  if (range != nullptr) return CoordinateRefusal{false, quoted + range};
  return total;
}

std::variant<StarCoordinates, std::string> ParseStarCoordinates(std::string_view rightAscension,
                                                                std::string_view declination) {
  const auto ra = ParseCoordinate(rightAscension, CoordinateKind::RightAscension);
  if (const auto* refusal = std::get_if<CoordinateRefusal>(&ra)) return refusal->Message;
  const auto dec = ParseCoordinate(declination, CoordinateKind::Declination);
  if (const auto* refusal = std::get_if<CoordinateRefusal>(&dec)) return refusal->Message;
  return StarCoordinates{std::get<Real>(ra), std::get<Real>(dec)};
}

std::variant<StarCoordinates, std::string> ParseCoordinateFields(const CoordinateFields& fields) {
  // Each field one number: the joined text then has exactly three parts per coordinate.
  for (const std::string& field : fields) {
    Real ignored = 0;
    const std::size_t digit = field.find_first_of("0123456789.,");
    if (digit == std::string::npos || !base::ParseDecimal(field.substr(digit), ignored))
      return std::string(InvalidCoordinatesMessage);
  }
  const auto ra = ParseCoordinate(fields[0] + " " + fields[1] + " " + fields[2],
                                  CoordinateKind::RightAscension);
  const auto dec =
      ParseCoordinate(fields[3] + " " + fields[4] + " " + fields[5], CoordinateKind::Declination);
  for (const auto* parsed : {&ra, &dec})
    if (const auto* refusal = std::get_if<CoordinateRefusal>(parsed))
      return refusal->Form ? std::string(InvalidCoordinatesMessage) : refusal->Message;
  return StarCoordinates{std::get<Real>(ra), std::get<Real>(dec)};
}

}  // namespace zet::astro
