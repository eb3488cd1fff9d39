#include <gtest/gtest.h>

#include <QImage>

#include "view/legend_renderer.h"
#include "view/pictures_renderer.h"
#include "view_test_support.h"

namespace zet::view {
namespace {

TEST(PhaseLegend, EachColourNamesItsCyclesLowestFirst) {
  // Real times 0 .. 13 with P = 1 and T0 = 0: cycle k is the time k; -2 (cycle -2) keeps the
  // channel's colour.
  std::vector<Real> times = {0, -2};
  for (int t = 0; t <= 13; ++t) times.push_back(t);
  const PhaseLegend legend = PhaseLegendOf(times, 1, 15, 0, 1, PhaseColourChoice::SeparateCycles);
  EXPECT_EQ(PhaseLegendLine(legend, 0), "cycle 0, 5, 10");
  EXPECT_EQ(PhaseLegendLine(legend, 1), "cycle 1, 6, 11");
  EXPECT_EQ(PhaseLegendLine(legend, 3), "cycle 3, 8, 13");
  EXPECT_TRUE(legend.ChannelColour);
  // At most four cycles a colour, the lowest: with a length of 0.2 every time is blue.
  const PhaseLegend many = PhaseLegendOf(times, 2, 15, 0, 0.2L, PhaseColourChoice::SeparateDates);
  EXPECT_EQ(PhaseLegendLine(many, 0), "day 0, 5, 10, 15, ...");
  EXPECT_FALSE(many.ChannelColour);
}

// The phase picture of the all-in-one kind lists its colours with the note that they repeat, in
// a box at the panel's top right with a disc of each colour; a picture of one colour has none.
TEST(ColourLegendPicture, ThePhasePictureNamesItsCyclesAndTheirColours) {
  table::ObservationTable table;
  std::vector<testing::Row> rows;
  for (int t = 0; t <= 12; ++t) rows.push_back({Real(t) / 2, {10 + Real(t % 3)}});
  testing::Fill(table, rows);
  ViewState view = testing::LoadedView(table);
  view.AllInOne = true;
  view.PhaseCurveOn = true;
  PictureInputs inputs;
  inputs.AllInOne.P = 1;
  const PointPlan plan = AllInOnePlan(view, table, inputs.Channel, inputs.AllInOne, true);
  const std::vector<LegendLine> lines = ColourLegend(view, table, plan, inputs.AllInOne);
  ASSERT_EQ(lines.size(), 6u);  // cycles 0 .. 6 in five colours, and the note
  EXPECT_EQ(lines[0].Text, "cycle 0, 5");
  EXPECT_EQ(lines[0].Colour, BlueColour);
  EXPECT_EQ(lines[4].Text, "cycle 4");
  EXPECT_EQ(lines[5].Text, "5 colours: they repeat every 5th cycle");

  PictureBuffers buffers;
  ASSERT_TRUE(Pictures(buffers, view, table, inputs, QSize(500, 330)).Drawn);
  const QImage& image = buffers.CleanCopy;
  const PictureLayout& layout = buffers.Layout;
  // The box: black frame, text and a blue disc in the top right quarter of the panel.
  int black = 0, blue = 0;
  for (int y = layout.PlotTop; y < layout.PlotTop + 140; ++y)
    for (int x = layout.Width / 2; x < layout.RightFrame; ++x) {
      const QColor c(image.pixel(x, y));
      black += c == BlackColour;
      blue += c == BlueColour && x < layout.RightFrame - 6;  // not the frame's value ticks
    }
  EXPECT_GT(black, 200);
  EXPECT_GT(blue, 4);

  view.PhaseCurveOn = false;  // one channel in one colour: nothing to tell apart
  const PointPlan single = AllInOnePlan(view, table, inputs.Channel, inputs.AllInOne, true);
  EXPECT_TRUE(ColourLegend(view, table, single, inputs.AllInOne).empty());
}

}  // namespace
}  // namespace zet::view
