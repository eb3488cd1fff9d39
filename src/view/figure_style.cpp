#include "view/figure_style.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>

#include "view/status_texts.h"

namespace zet::view {
namespace {

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool Contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

// The words that name a channel: the header word of its value column, then its caption.
std::string WordOf(const table::ObservationTable& table, int channel) {
  const std::string word = table.Word(table.ErrorPairsOn ? 2 * channel - 1 : channel);
  return word.empty() ? table.Caption(channel) : word;
}

// A unit in parentheses or brackets at the word's end: "flux(e-/s)", "FLUX [e-/s]".
std::string UnitOf(const std::string& word) {
  for (auto [open, close] : {std::pair{'(', ')'}, std::pair{'[', ']'}}) {
    const std::size_t a = word.rfind(open);
    if (a == std::string::npos || word.back() != close || a + 2 >= word.size()) continue;
    return word.substr(a + 1, word.size() - a - 2);
  }
  return "";
}

// The photometric bands a magnitude column is named after.
bool IsBand(const std::string& word) {
  static constexpr std::array<const char*, 17> Bands{"U", "B", "V", "R", "I", "J", "H", "K", "L",
                                                     "u", "g", "r", "i", "z", "y", "G", "Rc"};
  return std::any_of(Bands.begin(), Bands.end(), [&](const char* b) { return word == b; }) ||
         word == "Ic" || word == "Ks" || word == "TESS" || word == "CV";
}

}  // namespace

std::optional<FigureStyle> ParseFigureStyle(const std::string& text) {
  if (text == "screen") return FigureStyle::Screen;
  if (text == "paper") return FigureStyle::Paper;
  return std::nullopt;
}

std::optional<FigureFormat> FigureFormatOf(const std::string& fileName) {
  const std::size_t dot = fileName.rfind('.');
  const std::size_t slash = fileName.find_last_of("/\\");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::nullopt;
  const std::string extension = Lower(fileName.substr(dot + 1));
  if (extension == "jpg" || extension == "jpeg") return FigureFormat::Jpeg;
  if (extension == "png") return FigureFormat::Png;
  if (extension == "pdf") return FigureFormat::Pdf;
  if (extension == "svg") return FigureFormat::Svg;
  return std::nullopt;
}

std::optional<int> ParseFigureLength(const std::string& text, int dpi) {
  double number = 0;
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  const auto [rest, error] = std::from_chars(begin, end, number);
  if (error != std::errc() || rest == begin || !(number > 0)) return std::nullopt;
  std::string unit(rest, end);
  unit.erase(std::remove(unit.begin(), unit.end(), ' '), unit.end());
  double pixels = 0;
  if (unit.empty() || unit == "px")
    pixels = number;
  else if (unit == "mm")
    pixels = number / 25.4 * dpi;
  else if (unit == "cm")
    pixels = number / 2.54 * dpi;
  else if (unit == "in")
    pixels = number * dpi;
  else
    return std::nullopt;
  const double rounded = std::round(pixels);
  if (!(rounded >= 16 && rounded <= 20000)) return std::nullopt;
  return static_cast<int>(rounded);
}

PaperScale PaperScaleFor(int dpi) {
  auto pixels = [&](double millimetres) {
    return std::max(1, static_cast<int>(std::lround(millimetres / 25.4 * dpi)));
  };
  PaperScale scale;
  scale.TextPixels = std::max(6, static_cast<int>(std::lround(8.0 / 72 * dpi)));
  scale.SymbolRadius = pixels(0.3);
  scale.LineWidth = pixels(0.18);
  return scale;
}

int PageWidthDpi(int width) {
  return std::clamp(static_cast<int>(std::lround(width * 25.4 / 180)), MinFigureDpi, MaxFigureDpi);
}

ValueNature NatureOf(const ViewState& view, const table::ObservationTable& table, int channel) {
  if (table.Values == table::ValueKind::Flux) return ValueNature::Flux;
  if (table.Values == table::ValueKind::Magnitude) return ValueNature::Magnitude;
  if (view.UnitWord == FluxUnitWord) return ValueNature::Flux;
  const std::string word = Lower(WordOf(table, channel));
  if (Contains(word, "intens")) return ValueNature::Intensity;
  if (Contains(word, "flux") || Contains(word, "count") || Contains(word, "adu") ||
      Contains(word, "e-/s"))
    return ValueNature::Flux;
  return ValueNature::Magnitude;
}

std::string PanelName(const ViewState& view, const table::ObservationTable& table, int channel) {
  std::string name = PanelWord(view, table, channel);
  if (name.empty()) name = table.Caption(channel);
  return name.empty() ? "Channel " + std::to_string(channel) : name;
}

std::string ValueAxisTitle(const ViewState& view, const table::ObservationTable& table,
                           int channel) {
  const std::string word = WordOf(table, channel);
  const std::string unit = UnitOf(word);
  switch (NatureOf(view, table, channel)) {
    case ValueNature::Intensity:
      return unit.empty() ? "Intensity" : "Intensity (" + unit + ")";
    case ValueNature::Flux: {
      if (!unit.empty()) return "Flux (" + unit + ")";
      // The survey light curves give their fluxes in electrons per second.
      const std::string lower = Lower(word);
      return Contains(lower, "sap_flux") ? "Flux (e-/s)" : "Flux";
    }
    case ValueNature::Magnitude:
      break;
  }
  if (view.Mode == DataMode::Differencies) return "Delta mag";
  if (IsBand(word)) return word + " (mag)";
  const std::string lower = Lower(word);
  if (lower.starts_with("delta") || lower.starts_with("dmag") || lower.starts_with("diff"))
    return "Delta mag";
  return "mag";
}

std::string CommonValueTitle(const ViewState& view, const table::ObservationTable& table,
                             int channels) {
  const std::string first = ValueAxisTitle(view, table, 1);
  for (int c = 2; c <= channels; ++c)
    if (ValueAxisTitle(view, table, c) != first) {
      switch (NatureOf(view, table, 1)) {
        case ValueNature::Flux:
          return "Flux";
        case ValueNature::Intensity:
          return "Intensity";
        case ValueNature::Magnitude:
          return view.Mode == DataMode::Differencies ? "Delta mag" : "mag";
      }
    }
  return first;
}

std::string TimeAxisTitle(const table::ObservationTable& table, bool phase) {
  if (phase) return "Phase";
  if (table.Times.Known()) return table::TimeScaleText(table.Times);
  return "Time (d)";
}

}  // namespace zet::view
