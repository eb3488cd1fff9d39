#pragma once
// The size of an exported picture and the pens it is drawn with, as "Size of the pictures"
// confirms them, with its presets and the rule that accepts its fields; and the names the saved
// picture and the plot file get.
#include <array>
#include <string>
#include <variant>

namespace zet::view {

// Each side of an exported picture; a larger one would allocate gigabytes.
inline constexpr int MinExportSide = 16;
inline constexpr int MaxExportSide = 20000;
inline constexpr int MaxBinnedMeans = 10000;

struct ExportSettings {
  int ExportWidth = 1957;
  int ExportHeight = 1400;
  int ExportRadius = 0;  // 0 until the dialog is first confirmed
  int ExportPenWidth = 2;
  int ExportSymbolSize = 80;
  int FrameWidth = 1;   // "size of lines": frame, separators and ticks
  bool Colour = false;  // "color"
  // The figure for print instead (FigureStyle::Paper), and over a phase curve the means of
  // this many phase bins (0 none).
  bool PaperStyle = false;
  int BinnedMeans = 0;
};

struct ExportPreset {
  const char* Name;
  int SymbolSize;
  int Height;
  int Width;
  int Radius;
  int PenWidth;
};

// The preset list in its order: the first takes the screen picture's size, the last leaves the
// fields to the user; neither writes the fields.
inline constexpr int DisplayPreset = 0;
inline constexpr int UserPreset = 7;
inline constexpr std::array<ExportPreset, 8> ExportPresets{{
    {"use display's property", 0, 0, 0, 0, 0},
    {"800 * 600  (For Presentation1)", 25, 600, 800, 2, 2},
    {"1024 * 768  (For Presentation2)", 50, 768, 1024, 2, 2},
    {"1956 * 1467 (For one a column)", 72, 1467, 1956, 3, 2},
    {"4200 * 3150 (For two columns)", 72, 3150, 4200, 5, 5},
    {"1800 * 1300 (For 6\")", 60, 1300, 1800, 4, 4},
    {"1300 * 700", 36, 700, 1300, 3, 3},
    {"User value", 0, 0, 0, 0, 0},
}};

// The dialog's texts in the order "OK" reads them.
struct ExportFields {
  std::string Height;
  std::string Width;
  std::string Radius;
  std::string PenWidth;
  std::string SymbolSize;
  std::string LineSize;  // "size of lines"
  bool Colour = false;
  bool PaperStyle = false;  // "paper style"
  std::string Bins = "0";   // "binned means"
};

ExportFields FieldsOf(const ExportSettings& settings);
// The fields at the dialog's first opening: the defaults, with the radius field at 2 although the
// stored radius is 0 until the first "OK".
ExportFields InitialExportFields();
// A preset's numbers as field texts; the first and the last preset leave `fields` as they are.
void ApplyPreset(ExportFields& fields, int preset);

// The field "OK" stopped at (0 height, 1 width, 2 radius, 3 pen, 4 symbol) and the settings with
// the fields before it already stored.
struct ExportRefusal {
  int Field = 0;
  ExportSettings Partial;
};

// Reads height, width, radius, pen width and symbol size in that order as whole numbers, storing
// each into a copy of `current` as soon as it is read; refuses at the first that is not a whole
// number or lies out of range (sides 16..20000, radius and pen 0..1000, symbol 1..2000). A "size
// of lines" that is not a whole number in 0..1000 gives the frame width 2; "binned means" that
// are not a whole number in 0..MaxBinnedMeans give none.
std::variant<ExportSettings, ExportRefusal> ParseExportFields(const ExportFields& fields,
                                                              const ExportSettings& current);

// The saved picture's name: as typed when it holds ".jpeg" or ".jpg" anywhere, else with ".jpg".
std::string JpegFileName(const std::string& chosen);

}  // namespace zet::view
