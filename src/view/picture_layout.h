#pragma once
// The geometry of one picture: its data area, frame, panel stack and scales, and the mapping
// between data and pixels that the renderers draw with and the mouse reads back. A plain value
// laid out from the view before a drawing and never changed by it; the window keeps the layout of
// its last drawing, so the pointer maps through the picture on screen, and a picture of another
// size lays out its own without touching the window's.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "table/observation_table.h"
#include "view/view_state.h"

namespace zet::view {

enum class PictureKind {
  Stacked,   // one panel per shown channel on the shared vertical scale
  AllInOne,  // every channel in one panel on the common range
};

// The kind the window shows: "All in one" or the stacked panels.
PictureKind ScreenPictureKind(const ViewState& view);

struct PictureLayout {
  PictureKind Kind = PictureKind::Stacked;
  int Width = 0;
  int Height = 0;
  int Shown = 0;   // the shown channels
  int Panels = 0;  // the panels of the stack; panel p holds channel p, or all of them when one

  // The data area and the frame lines around it.
  int PlotLeft = 50;
  int PlotRight = 0;
  int PlotTop = 0;
  int PlotBottom = 0;
  int LeftFrame = 43;
  int RightFrame = 0;
  // Panel p spans PanelTop[p-1] .. PanelTop[p] - 4; a separator lies 2 pixels above each top.
  // Entries past the last panel repeat its end.
  std::array<int, MaxChannels + 1> PanelTop{};
  // The panel channel c draws in, 0 for none.
  std::array<int, MaxChannels + 1> PanelOf{};
  // Rows past PanelTop[p] - 3 that panel p's channels may still draw on. The export maps a
  // panel's lowest values onto the band below it, so their dots reach R + 1 rows past that band.
  int PanelOverhang = 0;

  // 0 until something is laid out: no picture, no mapping.
  Real PixelsPerTime = 0;
  Real PixelsPerValue = 0;

  // What the mapping counts from: the window's start, and per channel the pixel row of its axis,
  // the values at the two ends and the direction.
  Real TimeStart = 0;
  std::array<int, MaxChannels + 1> AxisTop{};
  std::array<Real, MaxChannels + 1> AxisMin{};
  std::array<Real, MaxChannels + 1> AxisMax{};
  std::array<bool, MaxChannels + 1> NonReversed{};
};

// The screen geometry of a `width` x `height` picture: data area from x = 50 to width - 11,
// frame 7 pixels outside, the panel stack of the kind's strategy built for `height` from the
// view's PanelRange, PixelsPerTime = plot width / TimeWidth (a zero width taken as 1),
// PixelsPerValue = (stack height - 14 - 4 per panel) / RangeSum (a zero sum taken as 1e-30). Both
// scales are finite: a width or sum too small for a finite scale counts as zero, one that is not
// finite gives the scale 0.
PictureLayout LayOut(const ViewState& view, const table::ObservationTable& table, int width,
                     int height, PictureKind kind);

// The all-in-one picture's common range: the extremes of every loaded channel's range.
void AllInOneRange(const ViewState& view, const table::ObservationTable& table, Real& low,
                   Real& high);

// Values farther from zero than this are not drawn: differences of drawable values, and sums of
// the ranges of all 52 channels, stay finite in the extended type. NaN is not drawable either.
inline constexpr Real MaxDrawableMagnitude = std::numeric_limits<Real>::max() / 1024;
inline bool Drawable(Real v) {
  return std::fabs(v) <= MaxDrawableMagnitude;
}

// Far outside any picture; every pixel coordinate the mapping gives lies within it, so the int
// conversions stay defined. NaN goes to the negative end.
inline constexpr Real PixelLimit = 1e9L;
inline Real ClampedPixel(Real p) {
  if (!(p > -PixelLimit)) return -PixelLimit;
  if (!(p < PixelLimit)) return PixelLimit;
  return p;
}

// Rounding to the nearest integer, halves to even. Adding 1.5 * 2^63 leaves the 64-bit
// significand of the extended type no fraction bits, so the hardware rounds (to nearest, ties to
// even) and the integer sits in the low significand bits; this runs once per drawn point.
inline int RoundHalfEven(Real x) {
  if (!(x > -PixelLimit)) return -1000000000;
  if (!(x < PixelLimit)) return 1000000000;
  constexpr Real shifter = 1.5L * 9223372036854775808.0L;
  if constexpr (std::numeric_limits<Real>::digits == 64) {
    const Real shifted = x + shifter;
    std::uint64_t significand;
    std::memcpy(&significand, &shifted, sizeof significand);
    return static_cast<int>(static_cast<std::int64_t>(significand - 0xC000000000000000ULL));
  } else {
    return static_cast<int>(std::nearbyint(x));
  }
}

// x of time t: PlotLeft + (t - TimeStart) * PixelsPerTime; the exact value and rounded, both
// within +-PixelLimit.
Real ExactXOfTime(const PictureLayout& layout, Real t);
int XOfTime(const PictureLayout& layout, Real t);

// y of value v in channel c: from the axis top by (v - AxisMin) * PixelsPerValue on a reversed
// axis, by (AxisMax - v) * PixelsPerValue on a non-reversed one; exact and rounded, both within
// +-PixelLimit.
Real ExactYOfValue(const PictureLayout& layout, int channel, Real v);
int YOfValue(const PictureLayout& layout, int channel, Real v);

// The inverse mappings: the time at pixel column x, the value at pixel row y in channel c; finite
// (a result beyond the extended range is the largest value of its sign).
Real TimeAtPixel(const PictureLayout& layout, int x);
Real ValueAtPixel(const PictureLayout& layout, int channel, int y);

// The channel whose panel holds pixel row y: the first channel of the last panel whose top lies
// at or above y, 1 when none (so always 1 in the all-in-one picture).
int ChannelAtPixel(const PictureLayout& layout, int y);

// A rectangle of pixels, both ends included.
struct PixelArea {
  int Left = 0;
  int Top = 0;
  int Right = -1;
  int Bottom = -1;
};

// Where channel c's points, overlays and cursor may draw: between the frame lines and between the
// separators above and below its panel (the whole stack in the all-in-one picture); empty for a
// channel beyond the stack. A value outside the panel's range is not drawn in a neighbour's panel.
PixelArea PanelArea(const PictureLayout& layout, int channel);

// Where a `width` x `height` text naming channel c stands: at the top right of its panel, clear
// of the range marks at the frame; empty when the panel is too low or too narrow for it.
PixelArea PanelWordArea(const PictureLayout& layout, int channel, int width, int height);

}  // namespace zet::view
