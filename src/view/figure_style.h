#pragma once
// What a figure for print needs beyond the export's picture: the file format its name asks for,
// its size from a printed width and resolution, the direction of each value axis by the kind of
// values, and the titles of the axes and panels, all from the table's own records. Plain C++:
// zet-batch checks its arguments with it before any drawing.
#include <optional>
#include <string>

#include "table/observation_table.h"
#include "view/view_state.h"

namespace zet::view {

// "Save Image As"'s picture, or the one for a paper: values and titles on every axis, a frame
// per panel with its ticks inside.
enum class FigureStyle { Screen, Paper };
// "screen" or "paper"; nothing for another text.
std::optional<FigureStyle> ParseFigureStyle(const std::string& text);

enum class FigureFormat { Jpeg, Png, Pdf, Svg };
// By the name's extension, case ignored: ".jpg"/".jpeg", ".png", ".pdf", ".svg"; nothing for
// any other.
std::optional<FigureFormat> FigureFormatOf(const std::string& fileName);
inline constexpr const char* FigureFormatsText = ".jpg, .jpeg, .png, .pdf or .svg";

// A printed length as pixels at `dpi`: "88mm", "180 mm", "3.5in", or "1200px" / "1200" as
// pixels already; nothing for another text or a size outside 16..20000 pixels.
std::optional<int> ParseFigureLength(const std::string& text, int dpi);
inline constexpr int MinFigureDpi = 50;
inline constexpr int MaxFigureDpi = 2400;

// The texts, dots and lines of a paper figure printed at `dpi`: 8-point texts, dots of 0.3 mm
// radius, lines of 0.18 mm, each at least a pixel.
struct PaperScale {
  int TextPixels = 0;
  int SymbolRadius = 0;
  int LineWidth = 0;
};
PaperScale PaperScaleFor(int dpi);
// The resolution a figure `width` pixels wide prints at across a page (180 mm) when no
// resolution is given.
int PageWidthDpi(int width);

// What the values of channel c are: the table's kind where an import or a command set it, fluxes
// while the view calls its values fluxes, else by the channel's header word or caption ("flux",
// "SAP_FLUX", "counts" are fluxes, "intensity" intensities); magnitudes otherwise, as the
// system's own files hold.
enum class ValueNature { Magnitude, Flux, Intensity };
ValueNature NatureOf(const ViewState& view, const table::ObservationTable& table, int channel);
// Magnitudes grow downwards on the page, fluxes and intensities upwards.
inline bool GrowsUpwards(ValueNature nature) {
  return nature != ValueNature::Magnitude;
}

// The panel's name: the panel's header word as the window shows it, else the channel's caption,
// else "Channel c".
std::string PanelName(const ViewState& view, const table::ObservationTable& table, int channel);
// The value axis title: "Delta mag" for the differences of channels, "V (mag)" for a band's
// word, "mag" for other magnitudes; "Flux (e-/s)" with the unit where the word or the survey's
// column gives it, else "Flux"; "Intensity".
std::string ValueAxisTitle(const ViewState& view, const table::ObservationTable& table,
                           int channel);
// The title of one axis over channels 1..channels: theirs when they share it, else the kind's
// own ("mag", "Flux", "Intensity"), as the all-in-one picture needs.
std::string CommonValueTitle(const ViewState& view, const table::ObservationTable& table,
                             int channels);
// The time axis title: "Phase" while the phase curve is shown, the table's time scale
// ("BJD_TDB - 2457000") where known, "Time (d)" otherwise.
std::string TimeAxisTitle(const table::ObservationTable& table, bool phase);

}  // namespace zet::view
