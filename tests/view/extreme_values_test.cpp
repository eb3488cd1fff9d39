// Values and times near the limits of the extended type: the scaling, the layout, the mapping
// and a real drawing stay finite and defined, and what cannot be drawn is left out and counted.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "view/channel_renderer.h"
#include "view/picture_layout.h"
#include "view/pictures_renderer.h"
#include "view/scaling.h"
#include "view/status_texts.h"
#include "view_test_support.h"

namespace zet::view {
namespace {

using testing::Absent;

struct ExtremeCase {
  const char* Name;
  std::vector<testing::Row> Rows;
  std::vector<int> Undrawn;  // per channel, the values left out of the picture
  std::string Note;          // what the window says about them
};

std::ostream& operator<<(std::ostream& out, const ExtremeCase& c) {
  return out << c.Name;
}

const Real Largest = std::numeric_limits<Real>::max();
const Real Denormal = std::numeric_limits<Real>::denorm_min() * 1000;

const std::vector<ExtremeCase>& Cases() {
  static const std::vector<ExtremeCase> cases = {
      {"a value of 1e4900 beside ordinary ones",
       {{1, {1.5L, 3}}, {2, {1e4900L, 3}}, {3, {1.7L, 3}}},
       {0, 0},
       ""},
      {"1e4900 and -1e4930 in one channel",
       {{1, {1e4900L, 1}}, {2, {-1e4930L, 2}}, {3, {2, 3}}},
       {1, 0},
       "channel 1: 1 value beyond the drawable range is not drawn"},
      {"a range whose difference overflows",
       {{1, {1.1e4932L, 0}}, {2, {-1.1e4932L, 1}}, {3, {1, 0}}},
       {2, 0},
       "channel 1: 2 values beyond the drawable range are not drawn"},
      {"ranges whose sum would overflow without the limit",
       {{1, {1e4929L, 1e4929L, -1e4929L}}, {2, {-1e4929L, -1e4929L, 1e4929L}}},
       {0, 0, 0},
       ""},
      {"the largest values in every channel",
       {{1, {Largest, -Largest}}, {2, {-Largest, Largest}}, {3, {Largest, 1}}},
       {3, 2},
       "channel 1: 3 values beyond the drawable range are not drawn; channel 2: 2 values beyond "
       "the drawable range are not drawn"},
      {"a zero-width range next to a huge one",
       {{1, {1, -1e4929L}}, {2, {1, 1e4929L}}, {3, {1, 0}}},
       {0, 0},
       ""},
      {"only a denormal range", {{1, {0, 0}}, {2, {Denormal, 0}}, {3, {0, Denormal}}}, {0, 0}, ""},
      {"a denormal range next to a huge one",
       {{1, {0, 1e4929L}}, {2, {Denormal, -1e4929L}}, {3, {0, Absent}}},
       {0, 0},
       ""},
      {"times far apart", {{-1e4931L, {1, 2}}, {0, {2, 3}}, {1e4931L, {3, 4}}}, {0, 0}, ""},
      {"times whose difference overflows",
       {{-1.1e4932L, {1, 2}}, {0, {2, 3}}, {1.1e4932L, {3, 4}}},
       {0, 0},
       ""},
      {"a denormal time width", {{0, {1, 2}}, {Denormal, {2, 3}}}, {0, 0}, ""},
      {"a narrow window at a large time",
       {{1e30L, {1, 2}}, {1e30L * (1 + 1e-18L), {2, 3}}},
       {0, 0},
       ""},
  };
  return cases;
}

class ExtremeValues : public ::testing::TestWithParam<ExtremeCase> {};

bool Finite(Real x) {
  return std::isfinite(x);
}

TEST_P(ExtremeValues, ScalingMappingAndDrawingStayFiniteAndDefined) {
  const ExtremeCase& param = GetParam();
  table::ObservationTable table;
  testing::Fill(table, param.Rows);
  const int shown = table.ShownChannels;
  ViewState view = testing::LoadedView(table);
  LocateWindow(view, table);

  // The scaling: finite ranges, a finite sum, a stack inside the picture.
  EXPECT_TRUE(Finite(view.RangeSum)) << view.RangeSum;
  for (int c = 1; c <= shown; ++c) {
    EXPECT_TRUE(Finite(view.ValueMin[c]) && Finite(view.ValueMax[c])) << c;
    EXPECT_LE(view.ValueMin[c], view.ValueMax[c]) << c;
    EXPECT_EQ(view.UndrawnValues[c], param.Undrawn[c - 1]) << c;
  }
  EXPECT_EQ(UndrawnValuesNote(view, table), param.Note);

  // The layout and the mapping: a stack inside the picture.
  const PictureLayout layout = LayOut(view, table, 500, 400, PictureKind::Stacked);
  for (int c = 1; c <= shown; ++c) EXPECT_GE(layout.PanelTop[c], layout.PanelTop[c - 1] + 4) << c;
  EXPECT_LE(layout.PanelTop[shown], 400);
  EXPECT_TRUE(Finite(layout.PixelsPerTime) && layout.PixelsPerTime >= 0) << layout.PixelsPerTime;
  // A stack of empty strips leaves fewer pixels than the 14 + 4 per panel: a negative scale.
  EXPECT_TRUE(Finite(layout.PixelsPerValue)) << layout.PixelsPerValue;
  for (int r = 1; r <= table.RowCount; ++r) {
    const Real x = ExactXOfTime(layout, table.Time[r]);
    EXPECT_TRUE(Finite(x) && std::fabs(x) <= PixelLimit) << r;
    for (int c = 1; c <= shown; ++c) {
      if (!table.Present(r, c)) continue;
      const Real v = table.Channels[c].Value[r];
      const Real y = ExactYOfValue(layout, c, v);
      EXPECT_TRUE(Finite(y) && std::fabs(y) <= PixelLimit) << r << " " << c;
      // A drawable value lies within its own panel.
      if (Drawable(v)) {
        EXPECT_GE(YOfValue(layout, c, v), layout.PanelTop[c - 1]) << r << " " << c;
        EXPECT_LE(YOfValue(layout, c, v), layout.PanelTop[c] - 4) << r << " " << c;
      }
    }
  }
  for (int x : {0, layout.PlotLeft, layout.PlotRight, 499})
    EXPECT_TRUE(Finite(TimeAtPixel(layout, x))) << x;
  for (int c = 1; c <= shown; ++c)
    for (int y : {0, layout.PanelTop[c - 1], layout.PanelTop[c], 399})
      EXPECT_TRUE(Finite(ValueAtPixel(layout, c, y))) << c << " " << y;

  // A real drawing: every drawable point of the window where the mapping puts it, in its colour.
  PictureBuffers buffers;
  PictureInputs inputs;
  const PicturesResult result = Pictures(buffers, view, table, inputs, QSize(500, 400));
  ASSERT_TRUE(result.Drawn);
  EXPECT_EQ(result.Note, param.Note);
  const PictureLayout& drawn = buffers.Layout;
  for (int r = view.FirstRow; r <= view.LastRow; ++r) {
    const int x = XOfTime(drawn, table.Time[r]);
    if (x < drawn.PlotLeft || x > drawn.PlotRight) continue;
    for (int c = 1; c <= shown; ++c) {
      if (!table.Present(r, c) || !Drawable(table.Channels[c].Value[r])) continue;
      const int y = YOfValue(drawn, c, table.Channels[c].Value[r]);
      const QColor expected = c == view.CursorChannel ? DarkRedColour : BlackColour;
      EXPECT_EQ(QColor(buffers.CleanCopy.pixel(x, y)), expected) << r << " " << c;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ExtremeValues, ::testing::ValuesIn(Cases()));

// An undrawable value is not painted anywhere: the picture equals the one without it.
TEST(ExtremeValuesPicture, AnUndrawableValueAddsNoPixel) {
  auto draw = [](Real value) {
    table::ObservationTable table;
    testing::Fill(table, {{1, {1, 5}}, {2, {value, 6}}, {3, {3, 7}}});
    ViewState view = testing::LoadedView(table);
    view.CursorChannel = 2;
    PictureBuffers buffers;
    Pictures(buffers, view, table, PictureInputs{}, QSize(300, 300));
    return buffers.CleanCopy;
  };
  const QImage with = draw(-1e4931L);
  const QImage without = draw(Absent);
  EXPECT_TRUE(with == without);
}

}  // namespace
}  // namespace zet::view
