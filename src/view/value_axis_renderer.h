#pragma once
// The value axis of a panel: ticks at round values along the left frame, labelled in the
// painter's font, as many as the panel's height leaves room for. It takes the place of the two
// range labels, which overlap each other on a thin panel.
#include <QColor>
#include <QPainter>
#include <string>
#include <vector>

#include "base/real.h"
#include "view/picture_layout.h"

namespace zet::view {

// One panel's axis: its top and bottom pixel rows and the values drawn there.
struct ValueAxisSpan {
  int TopRow = 0;
  int BottomRow = 0;
  base::Real TopValue = 0;
  base::Real BottomValue = 0;
};

// The panel of channel c on screen: the rows from its top to its lowest row, the values the
// layout maps there.
ValueAxisSpan PanelValueSpan(const PictureLayout& layout, int channel);

struct ValueTick {
  base::Real Value = 0;
  int Row = 0;
};
// Ticks at multiples of 1, 2 or 5 times a power of ten, the finest step that keeps
// `minSpacing` rows between them; empty for a span with no usable step.
std::vector<ValueTick> ValueTicks(const ValueAxisSpan& span, int minSpacing);
// A tick's value with as many decimals as the step between ticks needs, "." as the point.
std::string ValueTickText(base::Real value, base::Real step);

// Draws the ticks as short marks inside both frame lines and their values right-aligned left of
// the left frame, each label kept within the span's rows and the picture.
void DrawValueAxis(QPainter& painter, const PictureLayout& layout, const ValueAxisSpan& span,
                   const QColor& colour);

}  // namespace zet::view
