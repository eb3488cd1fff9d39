#include <gtest/gtest.h>

#include <QImage>

#include "view/extremum_mark_renderer.h"
#include "view/pictures_renderer.h"
#include "view_test_support.h"

namespace zet::view {
namespace {

// Two channels over t = 0..10: the mark's three lines cross the first panel only.
TEST(ExtremumMark, ThreeLinesAcrossTheFirstPanel) {
  std::vector<testing::Row> rows;
  for (int i = 0; i <= 10; ++i) rows.push_back({Real(i), {Real(i % 3), Real(5 + i % 2)}});
  table::ObservationTable table;
  testing::Fill(table, rows);
  ViewState view = testing::LoadedView(table);
  PictureBuffers buffers;
  PictureInputs inputs;
  Pictures(buffers, view, table, inputs, QSize(500, 400));
  const QImage before = buffers.CleanCopy;
  inputs.Channel.Overlays.Extremum = ExtremumMark(4.5L, 1.25L);
  Pictures(buffers, view, table, inputs, QSize(500, 400));
  const QImage& image = buffers.CleanCopy;
  const PictureLayout& layout = buffers.Layout;
  const int middle = (layout.PanelTop[0] + layout.PanelTop[1]) / 2;
  const QRgb line = image.pixel(XOfTime(layout, 4.5L), middle);
  EXPECT_NE(line, before.pixel(XOfTime(layout, 4.5L), middle));
  for (Real t : {3.25L, 4.5L, 5.75L}) {
    const int x = XOfTime(layout, t);
    SCOPED_TRACE(static_cast<double>(t));
    EXPECT_EQ(image.pixel(x, layout.PanelTop[0] + 3), line);
    EXPECT_EQ(image.pixel(x, layout.PanelTop[1] - 6), line);
    // Nothing in the second panel.
    const int second = (layout.PanelTop[1] + layout.PanelTop[2]) / 2;
    EXPECT_EQ(image.pixel(x, second), before.pixel(x, second));
  }
  // Between the lines nothing changed.
  const int between = XOfTime(layout, 3.9L);
  EXPECT_EQ(image.pixel(between, middle), before.pixel(between, middle));
}

}  // namespace
}  // namespace zet::view
