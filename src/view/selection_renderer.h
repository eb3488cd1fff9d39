#pragma once
// The selection rectangle drawn in the not-xor raster mode: every pixel of its outline becomes
// the inverse of pen colour xor picture colour, so drawing the same rectangle again erases it.
#include <QPainter>

#include "view/view_state.h"

namespace zet::view {

// The outline through (Left, Top) and (Right, Bottom), black pen, no fill; the painter's mode and
// pen are restored afterwards.
void DrawSelectionRectangle(QPainter& painter, const MouseSelection& selection);

}  // namespace zet::view
