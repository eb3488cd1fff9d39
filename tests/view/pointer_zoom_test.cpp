#include "view/pointer_zoom.h"

#include <gtest/gtest.h>

#include <cmath>

#include "view/scaling.h"
#include "view_test_support.h"

namespace zet::view {
namespace {

class PointerZoom : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::Fill(table, testing::TwoChannelRows());
    view = testing::LoadedView(table);
  }
  PictureLayout Layout() const { return LayOut(view, table, 400, 330, ScreenPictureKind(view)); }
  table::ObservationTable table;
  ViewState view;
};

// What lies under the pointer stays under it; the window takes 0.8 per notch in, 1.25 out.
TEST_F(PointerZoom, TheWheelScalesTheTimeAboutThePointer) {
  const struct {
    int X;
    Real Notches;
  } cases[] = {{200, 1}, {100, -1}, {350, 3}, {60, 0.5L}};
  for (const auto& c : cases) {
    SetUp();
    const PictureLayout before = Layout();
    const Real t = TimeAtPixel(before, c.X);
    const Real width = view.TimeWidth;
    ASSERT_TRUE(ZoomTimeAtPixel(view, table, before, c.X, c.Notches)) << c.X;
    EXPECT_NEAR(static_cast<double>(view.TimeWidth),
                static_cast<double>(width * std::pow(0.8L, c.Notches)), 1e-12)
        << c.X;
    EXPECT_EQ(view.TimeEnd - view.TimeStart, view.TimeWidth);
    const PictureLayout after = Layout();
    EXPECT_NEAR(static_cast<double>(ExactXOfTime(after, t)), c.X, 1e-6) << c.X;
    EXPECT_LE(view.FirstRow, view.LastRow) << c.X;  // the window was located again
  }
}

TEST_F(PointerZoom, CtrlWheelScalesTheValuesAboutThePointerInItsPanel) {
  const PictureLayout before = Layout();
  const int y = (before.PanelTop[1] + before.PanelTop[2]) / 2 + 7;  // in panel 2
  const Real v = ValueAtPixel(before, 2, y);
  const int middle1 = (before.PanelTop[0] + before.PanelTop[1] - 4) / 2;
  const Real v1 = ValueAtPixel(before, 1, middle1);
  const Real sum = view.RangeSum;
  ASSERT_TRUE(ZoomValuesAtPixel(view, table, before, y, 2));
  EXPECT_NEAR(static_cast<double>(view.RangeSum), static_cast<double>(sum * 0.64L), 1e-12);
  const PictureLayout after = Layout();
  EXPECT_NEAR(static_cast<double>(ExactYOfValue(after, 2, v)), y, 1e-6);
  EXPECT_NEAR(static_cast<double>(ExactYOfValue(after, 1, v1)), middle1, 1e-6);
  // The panels themselves keep their rows.
  for (int p = 0; p <= 2; ++p) EXPECT_EQ(after.PanelTop[p], before.PanelTop[p]) << p;
}

TEST_F(PointerZoom, AMiddleDragMovesTheTimesAndThePanelUnderThePointer) {
  const PictureLayout before = Layout();
  const int x = 200;
  const int y = (before.PanelTop[0] + before.PanelTop[1]) / 2;  // in panel 1
  const Real low2 = view.ValueMin[2], high2 = view.ValueMax[2];
  for (const bool nonReversed : {false, true}) {
    SetUp();
    view.NonReverseYAxis = nonReversed;
    Rescale(view, table);
    const PictureLayout start = Layout();
    const Real t0 = TimeAtPixel(start, x);
    const Real v0 = ValueAtPixel(start, 1, y);
    ASSERT_TRUE(PanByPixels(view, table, start, y, 30, 10));
    const PictureLayout after = Layout();
    EXPECT_NEAR(static_cast<double>(ExactXOfTime(after, t0)), x + 30, 1e-6) << nonReversed;
    EXPECT_NEAR(static_cast<double>(ExactYOfValue(after, 1, v0)), y + 10, 1e-6) << nonReversed;
    EXPECT_EQ(view.ValueMin[2], low2) << nonReversed;
    EXPECT_EQ(view.ValueMax[2], high2) << nonReversed;
  }
}

TEST(PointerZoomRefusals, NothingWithoutDataOrWhereTheWindowWouldCollapse) {
  table::ObservationTable empty;
  ViewState view;
  PictureLayout layout;
  EXPECT_FALSE(ZoomTimeAtPixel(view, empty, layout, 100, 1));
  EXPECT_FALSE(ZoomValuesAtPixel(view, empty, layout, 100, 1));
  EXPECT_FALSE(PanByPixels(view, empty, layout, 100, 5, 5));
  table::ObservationTable table;
  testing::Fill(table, testing::TwoChannelRows());
  view = testing::LoadedView(table);
  const PictureLayout shown = LayOut(view, table, 400, 330, PictureKind::Stacked);
  const ViewState kept = view;
  // 0.8^-100000 overflows: the window stays as it was.
  EXPECT_FALSE(ZoomTimeAtPixel(view, table, shown, 100, -100000));
  EXPECT_EQ(view.TimeStart, kept.TimeStart);
  EXPECT_EQ(view.TimeWidth, kept.TimeWidth);
}

}  // namespace
}  // namespace zet::view
