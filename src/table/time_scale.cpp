#include "table/time_scale.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "base/number_text.h"

namespace zet::table {

namespace {

struct ShortForm {
  const char* Name;
  TimeReference Reference;
  TimeStandard Standard;
  base::Real Offset;
};
// Named offsets: an MJD is a Julian date, a BTJD a barycentric one on TDB.
constexpr ShortForm ShortForms[] = {
    {"JD", TimeReference::Julian, TimeStandard::Unknown, 0},
    {"HJD", TimeReference::Heliocentric, TimeStandard::Unknown, 0},
    {"BJD", TimeReference::Barycentric, TimeStandard::Unknown, 0},
    {"MJD", TimeReference::Julian, TimeStandard::Unknown, 2400000.5L},
    {"RJD", TimeReference::Julian, TimeStandard::Unknown, 2400000},
    {"BTJD", TimeReference::Barycentric, TimeStandard::Tdb, 2457000},
    {"BKJD", TimeReference::Barycentric, TimeStandard::Tdb, 2454833},
};
constexpr std::pair<const char*, TimeStandard> Standards[] = {
    {"UTC", TimeStandard::Utc}, {"TT", TimeStandard::Tt}, {"TDB", TimeStandard::Tdb}};

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::string TimeScaleText(const TimeScale& scale) {
  static constexpr const char* References[] = {"unknown", "JD", "HJD", "BJD"};
  if (!scale.Known()) return References[0];
  std::string text = References[static_cast<int>(scale.Reference)];
  for (const auto& [name, standard] : Standards)
    if (standard == scale.Standard) text += std::string("_") + name;
  if (scale.Reference == TimeReference::Julian && scale.Offset == 2400000.5L) return "M" + text;
  if (scale.Offset != 0) text += " - " + base::GeneralText(scale.Offset);
  return text;
}

std::string TimesInText(const TimeScale& scale) {
  return scale.Known() ? "times in " + TimeScaleText(scale) : "times on no known scale";
}

std::optional<TimeScale> ParseTimeScale(const std::string& text) {
  std::string name = Upper(Trimmed(text));
  if (name == "UNKNOWN") return TimeScale{};
  base::Real extraOffset = 0;
  if (const auto minus = name.find('-'); minus != std::string::npos) {
    const std::string number = Trimmed(name.substr(minus + 1));
    double offset = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), offset);
    if (number.empty() || error != std::errc() || end != number.data() + number.size() ||
        !(offset >= 0))
      return std::nullopt;
    extraOffset = offset;
    name = Trimmed(name.substr(0, minus));
  }
  TimeStandard standard = TimeStandard::Unknown;
  if (const auto underscore = name.find('_'); underscore != std::string::npos) {
    const std::string suffix = name.substr(underscore + 1);
    const auto found = std::find_if(std::begin(Standards), std::end(Standards),
                                    [&](const auto& s) { return suffix == s.first; });
    if (found == std::end(Standards)) return std::nullopt;
    standard = found->second;
    name.resize(underscore);
  }
  for (const ShortForm& form : ShortForms) {
    if (name != form.Name) continue;
    // A named offset and a written one do not add up: "MJD - 50000" is ambiguous.
    if (form.Offset != 0 && extraOffset != 0) return std::nullopt;
    if (form.Standard != TimeStandard::Unknown && standard != TimeStandard::Unknown &&
        standard != form.Standard)
      return std::nullopt;
    TimeScale scale;
    scale.Reference = form.Reference;
    scale.Standard = standard != TimeStandard::Unknown ? standard : form.Standard;
    scale.Offset = form.Offset + extraOffset;
    return scale;
  }
  return std::nullopt;
}

}  // namespace zet::table
