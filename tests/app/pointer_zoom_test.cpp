// The wheel, the middle button and the Ctrl+drag rubber band on the real window's picture: each
// changes the view exactly as the view function it stands for does on the picture's own layout.
#include "view/pointer_zoom.h"

#include <QWheelEvent>

#include "app/key_test_support.h"
#include "view/key_moves.h"

namespace zet::app::testing {
namespace {

class PointerZoomWindowTest : public KeyWindowTest {
 protected:
  void Wheel(QPoint at, int delta, Qt::KeyboardModifiers modifiers) {
    const QPointF local(at);
    QWheelEvent event(local, Picture()->mapToGlobal(local), QPoint(), QPoint(0, delta),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Picture(), &event);
  }
  void Middle(QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    Mouse(type, at, type == QEvent::MouseMove ? Qt::NoButton : Qt::MiddleButton, buttons, {});
  }
  // The view's window and ranges as the picture shows them.
  static void ExpectSameWindow(const view::ViewState& shown, const view::ViewState& expected) {
    EXPECT_EQ(shown.TimeStart, expected.TimeStart);
    EXPECT_EQ(shown.TimeEnd, expected.TimeEnd);
    EXPECT_EQ(shown.TimeWidth, expected.TimeWidth);
    EXPECT_EQ(shown.FirstRow, expected.FirstRow);
    EXPECT_EQ(shown.LastRow, expected.LastRow);
    EXPECT_EQ(shown.RangeSum, expected.RangeSum);
    for (int c = 1; c <= 3; ++c) {
      EXPECT_EQ(shown.ValueMin[c], expected.ValueMin[c]) << c;
      EXPECT_EQ(shown.ValueMax[c], expected.ValueMax[c]) << c;
    }
  }
};

TEST_F(PointerZoomWindowTest, TheWheelZoomsTimeAndCtrlWheelTheValuesAboutThePointer) {
  const struct {
    int Delta;
    Qt::KeyboardModifiers Modifiers;
  } cases[] = {{120, Qt::NoModifier},
               {-240, Qt::NoModifier},
               {120, Qt::ControlModifier},
               {-60, Qt::ControlModifier}};
  OpenStar();
  for (const auto& c : cases) {
    const QPoint at = PointAt(4, 2) + QPoint(5, 3);
    view::ViewState expected = Work().View;
    const view::PictureLayout layout = Work().Buffers.Layout;
    const bool values = c.Modifiers & Qt::ControlModifier;
    ASSERT_TRUE(
        values ? view::ZoomValuesAtPixel(expected, Work().Table, layout, at.y(), c.Delta / 120.0L)
               : view::ZoomTimeAtPixel(expected, Work().Table, layout, at.x(), c.Delta / 120.0L));
    Wheel(at, c.Delta, c.Modifiers);
    ExpectSameWindow(Work().View, expected);
    // Drawn again with the new window: the picture's own layout follows.
    EXPECT_EQ(Work().Buffers.Layout.TimeStart, expected.TimeStart) << c.Delta;
  }
}

TEST_F(PointerZoomWindowTest, AMiddleDragPansStepByStep) {
  OpenStar();
  const QPoint from = PointAt(5, 1);
  const QPoint steps[] = {from + QPoint(10, 4), from + QPoint(25, -6)};
  view::ViewState expected = Work().View;
  Middle(QEvent::MouseButtonPress, from, Qt::MiddleButton);
  QPoint last = from;
  for (const QPoint step : steps) {
    ASSERT_TRUE(view::PanByPixels(expected, Work().Table, Work().Buffers.Layout, last.y(),
                                  step.x() - last.x(), step.y() - last.y()));
    Middle(QEvent::MouseMove, step, Qt::MiddleButton);
    ExpectSameWindow(Work().View, expected);
    last = step;
  }
  Middle(QEvent::MouseButtonRelease, last, Qt::NoButton);
  EXPECT_EQ(Work().View.CursorRow, 1);  // the pan picks no point
  // Without the button a move only reads the pointer out.
  Hover(last + QPoint(30, 0));
  ExpectSameWindow(Work().View, expected);
}

TEST_F(PointerZoomWindowTest, ACtrlDragZoomsToItsRectangleAsAltKDoesAndDeletesNothing) {
  OpenStar();
  const QPoint from = PointAt(2, 1) + QPoint(-3, -8);
  const QPoint to = PointAt(6, 1) + QPoint(3, 8);
  view::ViewState expected = Work().View;
  const view::PictureLayout layout = Work().Buffers.Layout;
  view::StartSelection(expected, layout, from.x(), from.y());
  view::UpdateSelection(expected, layout, from.x(), from.y(), to.x(), to.y());
  ASSERT_EQ(view::ZoomToSelectionRectangle(expected, Work().Table), view::KeyEffect::Redraw);
  Press(from, Qt::ControlModifier);
  Drag((from + to) / 2, Qt::ControlModifier);
  Drag(to, Qt::ControlModifier);
  Release(to, Qt::ControlModifier);
  EXPECT_EQ(Work().View.TimeStart, expected.TimeStart);
  EXPECT_EQ(Work().View.TimeEnd, expected.TimeEnd);
  EXPECT_EQ(Work().View.ValueMin[1], expected.ValueMin[1]);
  EXPECT_EQ(Work().View.ValueMax[1], expected.ValueMax[1]);
  EXPECT_EQ(Work().View.RangeSum, expected.RangeSum);
  EXPECT_EQ(Work().Table.DeletionLog.size(), 0u);
  for (int r = 1; r <= 10; ++r) EXPECT_TRUE(Present(r, 1)) << r;
}

}  // namespace
}  // namespace zet::app::testing
