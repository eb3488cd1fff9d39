#pragma once
// How points are drawn: the plot symbol and its radius, and the drawing colour. The Symbol
// dialog and "Color" change them.
#include <string>

namespace zet::view {

struct Rgb {
  int R = 0;
  int G = 0;
  int B = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr int MinSymbolRadius = 2;
inline constexpr int MaxSymbolRadius = 15;

struct SymbolSettings {
  std::string Name = "circle";  // "point", "circle", "line" or "circle and line"
  int Radius = 2;               // s, in pixels
  Rgb DrawingColour{0, 0, 0};
  // Tick values along each panel's vertical axis; off, the two range labels of old.
  bool ValueTicks = true;
};

}  // namespace zet::view
