#include "view/all_in_one_renderer.h"

#include <QPen>
#include <algorithm>
#include <cmath>

#include "base/number_text.h"
#include "view/legend_renderer.h"
#include "view/value_axis_renderer.h"

namespace zet::view {
namespace {

using table::ObservationTable;

void HorizontalLine(QPainter& painter, const PictureLayout& layout, int y) {
  painter.drawLine(layout.LeftFrame, y, layout.RightFrame, y);
}

std::string RangeText(Real value) {
  return base::WithDecimalSeparator(base::FixedPrecisionText(value, 9, 4), '.');
}

}  // namespace

std::vector<int> AllInOneChannelOrder(int channelCount, int cursorChannel) {
  const int count = std::clamp(channelCount, 0, MaxChannels);
  std::vector<int> order;
  for (int c = 1; c <= count; ++c) order.push_back(c);
  // With 5 channels and the cursor on 2 the order is 1, 5, 3, 4, 2. A count of 0 fails this test,
  // so back() is not called on an empty vector.
  if (cursorChannel >= 1 && cursorChannel <= count)
    std::swap(order[cursorChannel - 1], order.back());
  return order;
}

PointPlan AllInOnePlan(const ViewState& view, const ObservationTable& table,
                       const ChannelPictureInputs& inputs, const AllInOneInputs& allInOne,
                       bool colours) {
  PointPlan plan;
  plan.Channels = AllInOneChannelOrder(table.ChannelCount, view.CursorChannel);
  plan.LinesForNotVariable = allInOne.Settings.LinesForNotVariable;
  if (!colours) return plan;
  const QColor drawing = ToQColor(inputs.Symbol.DrawingColour);
  const bool oneColour =
      view.PhaseCurveOn && allInOne.Colouring.Choice == PhaseColourChoice::OneColor;
  const int cursor = view.CursorChannel;
  // The table is captured by reference, so the plan must not outlive it.
  plan.Colour = [&table, drawing, oneColour, cursor](int c) {
    if (oneColour) return drawing;
    const bool marked = table.ChannelMark[c];
    if (c == cursor) return marked ? PurpleColour : MagentaColour;
    return marked ? BlueColour : drawing;
  };
  if (view.PhaseCurveOn && !oneColour) {
    // The colour depends on the row's real time alone, so it is found once for all channels.
    const int first = std::max(1, view.FirstRow);
    // The size is cast to int before 1 is subtracted, so an empty SavedTime gives -1 and no row is
    // coloured; 101 entries reach row 100.
    const int last =
        std::min({view.LastRow, table.RowCount, static_cast<int>(table.SavedTime.size()) - 1});
    const Real length = CycleLength(allInOne.Colouring, allInOne.P);
    if (last >= first) {
      // Indexed by row number; -1, which entry 0 and the rows before the window keep, means the
      // channel's own colour.
      plan.RowColour.assign(static_cast<std::size_t>(last) + 1, -1);
      for (int r = first; r <= last; ++r)
        plan.RowColour[r] =
            static_cast<signed char>(PhaseColourIndex(table.SavedTime[r], allInOne.T0, length));
    }
    plan.RowColours = PhaseColours;
  }
  return plan;
}

bool DrawAllInOnePicture(QPainter& painter, const PictureLayout& layout, const ViewState& view,
                         const ObservationTable& table, const ChannelPictureInputs& inputs,
                         const AllInOneInputs& allInOne) {
  if (table.RowCount < 1) return false;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.fillRect(QRect(0, 0, layout.Width, layout.Height), WhiteColour);
  const QColor drawing = ToQColor(inputs.Symbol.DrawingColour);
  const int top = layout.PanelTop[0];
  const int bottom = layout.PanelTop[layout.Shown];

  SetColour(painter, BlackColour);
  painter.drawLine(layout.LeftFrame, layout.PlotTop - 2, layout.LeftFrame, layout.PlotBottom);
  painter.drawLine(layout.RightFrame, layout.PlotTop - 2, layout.RightFrame, layout.PlotBottom);

  // The common range, and the zero line oriented by "Non-Reverse Y Axis" alone.
  const Real low = layout.AxisMin[1];
  const Real high = layout.AxisMax[1];
  if (view.ValueMin[1] * view.ValueMax[1] < 0) {
    const Real y = view.NonReverseYAxis ? top + high * layout.PixelsPerValue
                                        : top - low * layout.PixelsPerValue;
    painter.setPen(QPen(YellowColour, 1));
    HorizontalLine(painter, layout, RoundHalfEven(y));
    painter.setPen(QPen(BlueColour, 1));
  }

  int tickLength = DrawTimeTicks(painter, layout, view, drawing, TimeTickStyle{5, 1.001L});
  if (tickLength == 0) tickLength = 4;

  painter.setPen(QPen(drawing, 1));
  HorizontalLine(painter, layout, top - 2);
  HorizontalLine(painter, layout, bottom - 2);

  if (inputs.Symbol.ValueTicks) {
    const ValueAxisSpan span{top, bottom - 4, view.NonReverseYAxis ? high : low,
                             view.NonReverseYAxis ? low : high};
    DrawValueAxis(painter, layout, span, BlueColour);
  } else {
    painter.setPen(QPen(BlueColour, 1));
    for (int y : {top, bottom - 4}) {
      painter.drawLine(layout.LeftFrame, y, layout.LeftFrame + tickLength - 1, y);
      painter.drawLine(layout.RightFrame, y, layout.RightFrame - tickLength + 1, y);
    }
    LabelText(painter, 0, bottom - 13, RangeText(view.NonReverseYAxis ? low : high), BlueColour);
    LabelText(painter, 0, top, RangeText(view.NonReverseYAxis ? high : low), BlueColour);
  }

  const PointPlan plan = AllInOnePlan(view, table, inputs, allInOne, true);
  const QColor last =
      DrawPoints(painter, layout, view, table, inputs, ScreenPens(inputs.Symbol), &plan);

  OverlayContext context{painter, layout, view, table, last, drawing};
  // No extremum marker in this picture.
  DrawOverlays(context, {&inputs.Overlays.LineIntervals, &inputs.Overlays.Fit,
                         &inputs.Overlays.RunningMeans});
  DrawColourLegend(painter, layout, ColourLegend(view, table, plan, allInOne));
  painter.restore();
  return true;
}

}  // namespace zet::view
