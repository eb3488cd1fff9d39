#include "view/export_settings.h"

#include <charconv>
#include <optional>

namespace zet::view {
namespace {

std::optional<int> WholeNumber(const std::string& text, int low, int high) {
  // Blanks around the number and one leading plus are skipped, since from_chars accepts neither in
  // front: " +12 " gives 12.
  std::size_t begin = text.find_first_not_of(' ');
  if (begin == std::string::npos) return std::nullopt;
  const std::size_t end = text.find_last_not_of(' ') + 1;
  if (text[begin] == '+') ++begin;
  int value = 0;
  const char* first = text.data() + begin;
  const char* last = text.data() + end;
  const auto [at, error] = std::from_chars(first, last, value);
  // Text left over, as in 12.5, refuses the field, and so does a number too large for int.
  if (error != std::errc() || at != last || value < low || value > high) return std::nullopt;
  return value;
}

}  // namespace

ExportFields FieldsOf(const ExportSettings& settings) {
  ExportFields fields;
  fields.Height = std::to_string(settings.ExportHeight);
  fields.Width = std::to_string(settings.ExportWidth);
  fields.Radius = std::to_string(settings.ExportRadius);
  fields.PenWidth = std::to_string(settings.ExportPenWidth);
  fields.SymbolSize = std::to_string(settings.ExportSymbolSize);
  fields.LineSize = std::to_string(settings.FrameWidth);
  fields.Colour = settings.Colour;
  fields.PaperStyle = settings.PaperStyle;
  fields.Bins = std::to_string(settings.BinnedMeans);
  return fields;
}

ExportFields InitialExportFields() {
  ExportSettings shown;
  shown.ExportRadius = 2;
  return FieldsOf(shown);
}

void ApplyPreset(ExportFields& fields, int preset) {
  // The bounds also keep the array index valid. Line size and colour are not part of a preset and
  // stay.
  if (preset <= DisplayPreset || preset >= UserPreset) return;
  const ExportPreset& p = ExportPresets[static_cast<std::size_t>(preset)];
  fields.SymbolSize = std::to_string(p.SymbolSize);
  fields.Height = std::to_string(p.Height);
  fields.Width = std::to_string(p.Width);
  fields.Radius = std::to_string(p.Radius);
  fields.PenWidth = std::to_string(p.PenWidth);
}

std::variant<ExportSettings, ExportRefusal> ParseExportFields(const ExportFields& fields,
                                                              const ExportSettings& current) {
  struct Rule {
    const std::string* Text;
    int ExportSettings::*Field;
    int Low;
    int High;
  };
  const std::array<Rule, 5> rules{{
      {&fields.Height, &ExportSettings::ExportHeight, MinExportSide, MaxExportSide},
      {&fields.Width, &ExportSettings::ExportWidth, MinExportSide, MaxExportSide},
      {&fields.Radius, &ExportSettings::ExportRadius, 0, 1000},
      {&fields.PenWidth, &ExportSettings::ExportPenWidth, 0, 1000},
      {&fields.SymbolSize, &ExportSettings::ExportSymbolSize, 1, 2000},
  }};
  ExportSettings settings = current;
  for (std::size_t i = 0; i < rules.size(); ++i) {
    const std::optional<int> value = WholeNumber(*rules[i].Text, rules[i].Low, rules[i].High);
    if (!value) return ExportRefusal{static_cast<int>(i), settings};
    settings.*rules[i].Field = *value;
  }
  settings.FrameWidth = WholeNumber(fields.LineSize, 0, 1000).value_or(2);
  settings.Colour = fields.Colour;
  settings.PaperStyle = fields.PaperStyle;
  settings.BinnedMeans = WholeNumber(fields.Bins, 0, MaxBinnedMeans).value_or(0);
  return settings;
}

std::string JpegFileName(const std::string& chosen) {
  if (chosen.find(".jpeg") != std::string::npos || chosen.find(".jpg") != std::string::npos)
    return chosen;
  // Another extension is kept: picture.png becomes picture.png.jpg.
  return chosen + ".jpg";
}

}  // namespace zet::view
