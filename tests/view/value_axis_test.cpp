#include <gtest/gtest.h>

#include <QImage>
#include <vector>

#include "view/pictures_renderer.h"
#include "view/value_axis_renderer.h"
#include "view_test_support.h"

namespace zet::view {
namespace {

TEST(ValueTicks, RoundValuesAtTheRowsOfTheSpan) {
  struct Case {
    ValueAxisSpan Span;
    int MinSpacing;
    std::vector<ValueTick> Expected;
  } cases[] = {
      // 0.02 per row: 20 rows ask for 0.4, the next round step is 0.5.
      {{10, 110, 12, 10}, 20, {{10, 110}, {10.5L, 85}, {11, 60}, {11.5L, 35}, {12, 10}}},
      // Across zero, which is a tick of its own.
      {{0, 100, 1, -1}, 15, {{-1, 100}, {-0.5L, 75}, {0, 50}, {0.5L, 25}, {1, 0}}},
      // A step of 2 between the ends, which are no ticks.
      {{0, 90, 1.5L, 10.5L}, 15, {{2, 5}, {4, 25}, {6, 45}, {8, 65}, {10, 85}}},
      // Nothing to divide: one row, a flat span.
      {{5, 5, 1, 2}, 10, {}},
      {{0, 100, 3, 3}, 10, {}},
  };
  for (const Case& c : cases) {
    const std::vector<ValueTick> ticks = ValueTicks(c.Span, c.MinSpacing);
    ASSERT_EQ(ticks.size(), c.Expected.size()) << c.Span.TopRow << " " << c.Span.TopValue;
    for (std::size_t i = 0; i < ticks.size(); ++i) {
      EXPECT_NEAR(static_cast<double>(ticks[i].Value), static_cast<double>(c.Expected[i].Value),
                  1e-12)
          << i;
      EXPECT_EQ(ticks[i].Row, c.Expected[i].Row) << i;
    }
  }
}

// The labels stand left of the frame within their own panel's rows, so they neither leave the
// picture nor run into the next panel's, at any size; the tick marks lie on the frame.
TEST(ValueAxis, LabelsPresentAndInsideTheirPanelsAtSeveralSizes) {
  const QSize sizes[] = {{400, 330}, {300, 120}, {800, 600}, {250, 70}};
  for (const bool allInOne : {false, true}) {
    for (const QSize size : sizes) {
      table::ObservationTable table;
      testing::Fill(table, testing::TwoChannelRows());
      ViewState view = testing::LoadedView(table);
      view.AllInOne = allInOne;
      PictureBuffers buffers;
      PictureInputs inputs;
      ASSERT_TRUE(Pictures(buffers, view, table, inputs, size).Drawn);
      const QImage& image = buffers.CleanCopy;
      const PictureLayout& layout = buffers.Layout;
      auto blueLabelRow = [&](int y) {
        for (int x = 0; x < layout.LeftFrame - 1; ++x)
          if (QColor(image.pixel(x, y)) == BlueColour) return true;
        return false;
      };
      std::vector<char> inPanel(size.height(), 0);
      for (int p = 1; p <= layout.Panels; ++p) {
        const int top = layout.PanelTop[p - 1];
        const int bottom = layout.PanelTop[p] - 4;
        int labelled = 0, marked = 0;
        for (int y = top; y <= bottom; ++y) {
          inPanel[y] = 1;
          labelled += blueLabelRow(y);
          marked += QColor(image.pixel(layout.LeftFrame + 1, y)) == BlueColour &&
                    QColor(image.pixel(layout.RightFrame - 1, y)) == BlueColour;
        }
        EXPECT_GT(labelled, 0) << size.width() << "x" << size.height() << " panel " << p;
        EXPECT_GT(marked, 0) << size.width() << "x" << size.height() << " panel " << p;
      }
      for (int y = 0; y < size.height(); ++y) {
        if (!inPanel[y]) {
          EXPECT_FALSE(blueLabelRow(y))
              << size.width() << "x" << size.height() << " row " << y << " " << allInOne;
        }
      }
    }
  }
}

}  // namespace
}  // namespace zet::view
