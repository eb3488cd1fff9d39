#include "formats/time_scale_names.h"

#include <cctype>

#include "base/decimal_text.h"
#include "base/number_text.h"

namespace zet::formats {
namespace {

std::string Upper(std::string_view text) {
  std::string upper;
  for (char c : text)
    if (c != ' ') upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

bool TakePrefix(std::string& text, std::string_view prefix) {
  if (text.compare(0, prefix.size(), prefix) != 0) return false;
  text.erase(0, prefix.size());
  return true;
}

}  // namespace

std::optional<table::TimeScale> ParseTimeScale(std::string_view text) {
  using table::TimeReference;
  using table::TimeStandard;
  std::string word = Upper(text);
  if (word == "UNKNOWN") return table::TimeScale();
  table::TimeScale scale;
  if (word == "BTJD" || word == "BKJD") {
    scale = {TimeStandard::Tdb, TimeReference::Barycentric,
             word == "BTJD" ? 2457000.0L : 2454833.0L};
    return scale;
  }
  if (TakePrefix(word, "MJD")) {
    scale.Reference = TimeReference::Julian;
    scale.Offset = 2400000.5L;
  } else if (TakePrefix(word, "RJD")) {
    scale.Reference = TimeReference::Julian;
    scale.Offset = 2400000;
  } else if (TakePrefix(word, "HJD")) {
    scale.Reference = TimeReference::Heliocentric;
  } else if (TakePrefix(word, "BJD")) {
    scale.Reference = TimeReference::Barycentric;
  } else if (TakePrefix(word, "JD")) {
    scale.Reference = TimeReference::Julian;
  } else {
    return std::nullopt;
  }
  if (TakePrefix(word, "_UTC"))
    scale.Standard = TimeStandard::Utc;
  else if (TakePrefix(word, "_TDB"))
    scale.Standard = TimeStandard::Tdb;
  else if (TakePrefix(word, "_TT"))
    scale.Standard = TimeStandard::Tt;
  if (word.empty()) return scale;
  base::Real offset = 0;
  if (word[0] != '-' || !base::ParseDecimal(std::string_view(word).substr(1), offset) ||
      offset < 0 || offset > 1e7L)
    return std::nullopt;
  scale.Offset += offset;
  return scale;
}

std::string TimeScaleText(const table::TimeScale& scale) {
  using table::TimeReference;
  using table::TimeStandard;
  std::string text;
  switch (scale.Reference) {
    case TimeReference::Unknown:
      return "unknown";
    case TimeReference::Julian:
      text = "JD";
      break;
    case TimeReference::Heliocentric:
      text = "HJD";
      break;
    case TimeReference::Barycentric:
      text = "BJD";
      break;
  }
  switch (scale.Standard) {
    case TimeStandard::Unknown:
      break;
    case TimeStandard::Utc:
      text += "_UTC";
      break;
    case TimeStandard::Tt:
      text += "_TT";
      break;
    case TimeStandard::Tdb:
      text += "_TDB";
      break;
  }
  if (scale.Offset != 0) text += " - " + base::GeneralText(scale.Offset);
  return text;
}

}  // namespace zet::formats
