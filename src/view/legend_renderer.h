#pragma once
// The legend of the all-in-one picture: in the phase picture coloured by cycles, dates or years,
// which cycles each of the five colours stands for (they repeat every five, and the legend says
// so); otherwise which colour each channel takes. At the top right of the panel.
#include <QColor>
#include <QPainter>
#include <string>
#include <vector>

#include "view/all_in_one_renderer.h"
#include "view/picture_layout.h"

namespace zet::view {

struct LegendLine {
  QColor Colour;
  std::string Text;
};

// The lines for the picture the plan draws; empty when the picture has one colour only.
std::vector<LegendLine> ColourLegend(const ViewState& view, const table::ObservationTable& table,
                                     const PointPlan& plan, const AllInOneInputs& allInOne);

// The lines on white with a disc of each colour, inside the panel's top right; nothing when the
// panel is too small for them.
void DrawColourLegend(QPainter& painter, const PictureLayout& layout,
                      const std::vector<LegendLine>& lines);

}  // namespace zet::view
