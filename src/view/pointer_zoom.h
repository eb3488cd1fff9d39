#pragma once
// Zooming and panning with the pointer, as plot tools do: the wheel zooms the time axis about the
// time under the pointer, Ctrl+wheel the value axis about the value under it, a middle-button
// drag moves the window with the pointer. Each changes the ViewState the way the zoom keys do
// (the window located again, the ranges set, no rescale); the caller redraws.
#include "table/observation_table.h"
#include "view/picture_layout.h"
#include "view/view_state.h"

namespace zet::view {

// One wheel notch in (a positive count) shrinks the axis to this share of its extent; a notch out
// widens it by the inverse.
inline constexpr Real WheelZoomFactor = 0.8L;

// The time window scaled by WheelZoomFactor^notches about the time at pixel column x, which stays
// where it is; the window located again. False (nothing changed) without data, a mapping, or a
// window that would become empty or not finite.
bool ZoomTimeAtPixel(ViewState& view, const table::ObservationTable& table,
                     const PictureLayout& layout, int x, Real notches);

// The value scale, shared by every panel, scaled the same way: the value at pixel row y stays in
// place in the panel there, every other panel keeps the value at its middle. False as above.
bool ZoomValuesAtPixel(ViewState& view, const table::ObservationTable& table,
                       const PictureLayout& layout, int y, Real notches);

// The window moved so that what was under pixel (x, y) comes under (x + dx, y + dy): the times of
// every panel, the values of the panel holding row y. False as above.
bool PanByPixels(ViewState& view, const table::ObservationTable& table, const PictureLayout& layout,
                 int y, int dx, int dy);

}  // namespace zet::view
