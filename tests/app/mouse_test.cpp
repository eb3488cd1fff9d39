// The mouse on the real window's picture: the read-out, picking, Ctrl+click deletions, the Alt
// selection and the draggable captions.
#include "app/key_test_support.h"
#include "base/number_text.h"
#include "support/near.h"
#include "view/channel_renderer.h"

namespace zet::app::testing {
namespace {

using zet::testing::Near;

TEST_F(KeyWindowTest, AClickPicksTheNearestPointOfThePanel) {
  OpenStar();
  Press(PointAt(6, 2) + QPoint(3, -2));
  EXPECT_EQ(Row(), 6);
  EXPECT_EQ(Channel(), 2);
  EXPECT_TRUE(window_->windowTitle().startsWith(QString(base::ProgramTitle) +
                                                Work().Table.ChannelCaption[1].c_str()));
}

TEST_F(KeyWindowTest, CtrlClickInOneChannelStopsAtTheClickedTime) {
  OpenStar();
  // From the cursor at row 1 to a little left of row 5: rows 1..4 go, row 5 stays.
  Click(PointAt(5, 1) - QPoint(4, 0), Qt::ControlModifier);
  for (int r = 1; r <= 10; ++r) {
    EXPECT_EQ(Present(r, 1), r >= 5) << r;
    EXPECT_TRUE(Present(r, 2)) << r;
    EXPECT_TRUE(Present(r, 3)) << r;
  }
  EXPECT_EQ(Row(), 5);
  // Logged one point at a time.
  Key(Qt::Key_Z, Qt::ControlModifier);
  int back = 0;
  for (int r = 1; r <= 4; ++r) back += Present(r, 1);
  EXPECT_EQ(back, 1);
}

TEST_F(KeyWindowTest, CtrlClickOnAnotherChannelDeletesWholeRows) {
  OpenStar();
  Key(Qt::Key_Right);
  Key(Qt::Key_Right);  // cursor at row 3 of channel 1
  const auto time = Work().Table.Time;
  Click(PointAt(6, 3) + QPoint(2, 0), Qt::ControlModifier);
  ASSERT_EQ(Work().Table.RowCount, 6);
  const int kept[] = {1, 2, 7, 8, 9, 10};
  for (int r = 1; r <= 6; ++r) {
    EXPECT_EQ(Work().Table.Time[r], time[kept[r - 1]]) << r;
    for (int c = 1; c <= 3; ++c) EXPECT_TRUE(Present(r, c)) << r << "," << c;
  }
}

// Window managers that take Alt+drag leave Shift+drag and the right button: all three select
// the same rectangle, a plain drag selects nothing.
TEST_F(KeyWindowTest, ShiftDragAndRightDragSelectAsAltDragDoes) {
  struct Case {
    const char* Name;
    Qt::MouseButton Button;
    Qt::KeyboardModifiers Held;
    bool Selects;
  };
  const Case cases[] = {{"Alt+drag", Qt::LeftButton, Qt::AltModifier, true},
                        {"Shift+drag", Qt::LeftButton, Qt::ShiftModifier, true},
                        {"right drag", Qt::RightButton, Qt::NoModifier, true},
                        {"plain drag", Qt::LeftButton, Qt::NoModifier, false}};
  for (const Case& c : cases) {
    OpenStar();
    const QPoint from = PointAt(2, 1) + QPoint(-5, -10);
    const QPoint to = PointAt(6, 1) + QPoint(5, 10);
    Mouse(QEvent::MouseButtonPress, from, c.Button, c.Button, c.Held);
    Mouse(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, c.Button, c.Held);
    Mouse(QEvent::MouseMove, to, Qt::NoButton, c.Button, c.Held);
    Mouse(QEvent::MouseButtonRelease, to, c.Button, Qt::NoButton, c.Held);
    const view::MouseSelection& s = Work().View.Selection;
    EXPECT_EQ(s.Valid, c.Selects) << c.Name;
    if (!c.Selects) continue;
    EXPECT_EQ(s.Left, from.x()) << c.Name;
    EXPECT_EQ(s.Right, to.x()) << c.Name;
    EXPECT_EQ(s.Bottom, to.y()) << c.Name;
  }
}

TEST_F(KeyWindowTest, AltDragSelectsAndReadsOutItsBounds) {
  OpenStar();
  const QPoint from = PointAt(1, 1) + QPoint(-10, -10);
  const QPoint to = PointAt(10, 1) + QPoint(10, 10);
  const QImage clean = Work().Buffers.CleanCopy;
  Press(from, Qt::AltModifier);
  Drag((from + to) / 2, Qt::AltModifier);
  Drag(to, Qt::AltModifier);
  Release(to, Qt::AltModifier);
  const view::MouseSelection& s = Work().View.Selection;
  ASSERT_TRUE(s.Valid);
  EXPECT_EQ(s.Left, from.x());
  EXPECT_EQ(s.Bottom, to.y());
  EXPECT_LE(s.Time1, s.Time2);
  // A reversed axis: the lower edge has the larger value.
  EXPECT_GT(s.LowerEdgeValue, s.UpperEdgeValue);
  EXPECT_GT(s.LowerEdgeValue, Value(10) - 0.001);
  EXPECT_LT(s.UpperEdgeValue, Value(1));
  const QString readout = window_->StatusLineLabel()->text();
  EXPECT_TRUE(readout.startsWith("x1=")) << readout.toStdString();
  EXPECT_TRUE(readout.endsWith(" 1"));
  // The last rectangle stays on the picture; the one drawn half way is erased again.
  const QImage& shown = Work().Buffers.Picture;
  const QPoint mid = (from + to) / 2;
  const int leftEdgeRow = (from.y() + to.y()) / 2;
  EXPECT_NE(shown.pixel(from.x(), leftEdgeRow), clean.pixel(from.x(), leftEdgeRow));
  const int halfWayEdgeRow = (from.y() + mid.y()) / 2;  // on the right edge of the first one
  EXPECT_EQ(shown.pixel(mid.x(), halfWayEdgeRow), clean.pixel(mid.x(), halfWayEdgeRow));
  // Alt+Right moves T2 by a day, Shift+Alt+Left T1.
  const base::Real t1 = s.Time1, t2 = s.Time2;
  Key(Qt::Key_Right, Qt::AltModifier);
  Key(Qt::Key_Left, Qt::AltModifier | Qt::ShiftModifier);
  EXPECT_TRUE(Near(s.Time2, t2 + 1, 1e-9));
  EXPECT_TRUE(Near(s.Time1, t1 - 1, 1e-9));
  EXPECT_EQ(Row(), 1);  // the cursor stays
  // Alt+K zooms to it.
  Key(Qt::Key_K, Qt::AltModifier);
  EXPECT_TRUE(Near(Work().View.TimeStart, t1 - 1, 1e-9));
  EXPECT_TRUE(Near(Work().View.TimeEnd, t2 + 1, 1e-9));
}

TEST_F(KeyWindowTest, ThePointerIsReadOutAndUUsesItsValue) {
  OpenStar();
  const QPoint at = PointAt(4, 1) + QPoint(0, 20);
  Hover(at);
  const base::Real expected = view::ValueAtPixel(Work().Buffers.Layout, 1, at.y());
  EXPECT_TRUE(Near(Work().Keys.MouseValue, expected, 1e-9));
  EXPECT_GT(Work().Keys.MouseValue, Value(4));  // lower on a reversed axis
  bool ok = false;
  EXPECT_TRUE(Near(window_->PointerValueLabel()->text().toDouble(&ok), expected, 1e-6));
  EXPECT_TRUE(ok);
  EXPECT_TRUE(Near(window_->PointerTimeLabel()->text().toDouble(), Work().Table.Time[4], 0.01));
  Key(Qt::Key_U);
  EXPECT_TRUE(Near(Value(1), expected, 1e-9));
}

TEST_F(KeyWindowTest, CaptionLabelsFollowTheDragAndKeepTheirPlace) {
  OpenStar();
  QLabel* title = window_->HorizontalTitleLabel();
  ASSERT_TRUE(title->isVisible());
  const QPoint target(200, 120);
  QTest::mousePress(title, Qt::LeftButton, {}, QPoint(2, 2));
  QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), Picture()->mapToGlobal(QPointF(target)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(title, &move);
  QTest::mouseRelease(title, Qt::LeftButton, {},
                      title->mapFromGlobal(Picture()->mapToGlobal(target)));
  EXPECT_EQ(title->pos(), target);
  Key(Qt::Key_7);  // a redraw
  EXPECT_EQ(title->pos(), target);
}

// Pixels of `colour` in the clean picture inside channel c's panel, away from the frame and from
// the ticks at the top and the bottom of the stack.
int CountInPanel(const Workspace& work, int c, const QColor& colour) {
  const view::PictureLayout& layout = work.Buffers.Layout;
  const view::PixelArea area = view::PanelArea(layout, c);
  int n = 0;
  for (int y = std::max(area.Top, layout.PanelTop[0] + 8);
       y <= std::min(area.Bottom, layout.PanelTop[layout.Shown] - 10); ++y)
    for (int x = area.Left + 8; x <= area.Right - 8; ++x)
      n += QColor(work.Buffers.CleanCopy.pixel(x, y)) == colour;
  return n;
}

TEST_F(KeyWindowTest, AnAltSelectionWithinOneNightKeepsItsJulianDatesForTheZoom) {
  OpenStar();  // one row every 0.1 day from 2455000.1
  const QPoint from = PointAt(3, 1) + QPoint(-5, -8);
  const QPoint to = PointAt(6, 1) + QPoint(5, 8);
  Press(from, Qt::AltModifier);
  Drag(to, Qt::AltModifier);
  Release(to, Qt::AltModifier);
  const view::MouseSelection& s = Work().View.Selection;
  ASSERT_TRUE(s.Valid);
  const auto& time = Work().Table.Time;
  EXPECT_TRUE(Near(s.Time1, view::TimeAtPixel(Work().Buffers.Layout, from.x()), 1e-9));
  EXPECT_TRUE(time[2] < s.Time1 && s.Time1 < time[3]) << static_cast<double>(s.Time1);
  EXPECT_TRUE(time[6] < s.Time2 && s.Time2 < time[7]) << static_cast<double>(s.Time2);
  const QString readout = window_->StatusLineLabel()->text();
  const std::string bounds =
      "x1=" + base::GeneralText(s.Time1) + " x2=" + base::GeneralText(s.Time2) + " ";
  EXPECT_TRUE(readout.startsWith(QString::fromStdString(bounds))) << readout.toStdString();
  EXPECT_FALSE(readout.startsWith("x1=2455000 ")) << readout.toStdString();
  // Key 8 zooms to the four rows inside, not to the whole data.
  const base::Real t1 = s.Time1, t2 = s.Time2;
  Key(Qt::Key_8);
  EXPECT_TRUE(Near(Work().View.TimeStart, t1, 1e-9));
  EXPECT_TRUE(Near(Work().View.TimeEnd, t2, 1e-9));
  EXPECT_EQ(Work().View.FirstRow, 3);
  EXPECT_EQ(Work().View.LastRow, 6);
  EXPECT_EQ(window_->RowsLabel()->text(), "4 points 3 to 6");
}

TEST_F(KeyWindowTest, AfterAltKEveryPanelKeepsItsPointsToItself) {
  // Three stars on alike ranges, 0.05 apart.
  QByteArray text;
  for (int i = 0; i < 10; ++i) {
    const double v = 12.0 + 0.05 * i;
    text += QByteArray::number(2455000.1 + 0.1 * i, 'f', 5) + " " + QByteArray::number(v, 'f', 4) +
            " " + QByteArray::number(v - 0.05, 'f', 4) + " " +
            QByteArray::number(v + 0.05, 'f', 4) + "\n";
  }
  Start();
  OpenThroughMenu(Write("alike.dat", text));
  const QPoint from = PointAt(3, 1) + QPoint(-5, -3);
  const QPoint to = PointAt(8, 1) + QPoint(5, 3);
  Press(from, Qt::AltModifier);
  Drag(to, Qt::AltModifier);
  Release(to, Qt::AltModifier);
  // Every panel takes channel 1's selected range, on the stack of the whole data: channel 1's
  // points would run down into the panels below, channel 2's up into panel 1.
  Key(Qt::Key_K, Qt::AltModifier);
  const Workspace& work = Work();
  const view::PictureLayout& layout = work.Buffers.Layout;
  ASSERT_EQ(work.View.ValueMin[2], work.View.ValueMin[1]);
  ASSERT_GT(view::YOfValue(layout, 1, Value(8)), layout.PanelTop[1] + 10);
  const int spilled = view::YOfValue(layout, 2, Value(3, 2));
  ASSERT_TRUE(spilled > layout.PanelTop[0] + 10 && spilled < layout.PanelTop[1] - 10) << spilled;
  auto variable = [&](int c) {
    return CountInPanel(work, c, view::RedColour) + CountInPanel(work, c, view::DarkRedColour);
  };
  EXPECT_GT(variable(1), 0);
  EXPECT_EQ(variable(2), 0);
  EXPECT_EQ(variable(3), 0);
  EXPECT_EQ(CountInPanel(work, 1, view::BlackColour), 0);  // the comparison stars
}

TEST_F(KeyWindowTest, AnAbsentCursorCellReadsAbsentAndTheCursorIsRinged) {
  Start();
  OpenThroughMenu(Write("gap.dat",
                        "2455000.1 r 11.5\n2455000.2 12.1 11.6\n2455000.3 12.2 11.4\n"
                        "2455000.4 12.3 11.5\n2455000.5 12.15 11.6\n"));
  ASSERT_EQ(Row(), 1);
  ASSERT_FALSE(Present(1));
  const QString absent = window_->StatusLineLabel()->text();
  EXPECT_TRUE(absent.contains("x=2455000.1000000 y=absent")) << absent.toStdString();
  EXPECT_FALSE(absent.contains("y=0.0")) << absent.toStdString();
  // On a measurement the value returns, and the disc has a black ring and a white one around it.
  Press(PointAt(3, 1));
  ASSERT_EQ(Row(), 3);
  const QString present = window_->StatusLineLabel()->text();
  EXPECT_TRUE(present.contains(" y=12.2000000  1/x=")) << present.toStdString();
  const view::PictureLayout& layout = Work().Buffers.Layout;
  const int x = view::XOfTime(layout, Work().Table.Time[3]);
  const int y = view::YOfValue(layout, 1, Value(3));
  const int r = 2 * Work().Symbol.Radius;
  const QImage& shown = Picture()->Image();
  for (int side : {-1, 1}) {
    EXPECT_EQ(shown.pixelColor(x + side * r, y), view::RedColour) << side;
    EXPECT_EQ(shown.pixelColor(x + side * (r + 1), y), view::BlackColour) << side;
    EXPECT_EQ(shown.pixelColor(x + side * (r + 2), y), view::WhiteColour) << side;
    EXPECT_EQ(shown.pixelColor(x, y + side * (r + 1)), view::BlackColour) << side;
    EXPECT_EQ(shown.pixelColor(x, y + side * (r + 2)), view::WhiteColour) << side;
  }
}

TEST_F(KeyWindowTest, TheMouseDoesNothingBeforeData) {
  Start();
  Click(QPoint(100, 100), Qt::ControlModifier);
  Hover(QPoint(120, 100));
  EXPECT_EQ(window_->PointerTimeLabel()->text(), "");
  EXPECT_EQ(Work().Table.DeletionLog.size(), 0u);
}

}  // namespace
}  // namespace zet::app::testing
