#include "view/paper_renderer.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPicture>

#include "view/figure_style.h"
#include "view_test_support.h"

namespace zet::view {
namespace {

struct Drawn {
  QImage Image;
  PictureLayout Layout;
};

Drawn Render(const ViewState& view, const table::ObservationTable& table, QSize size,
             PictureKind kind, const PaperInputs& inputs) {
  Drawn drawn;
  drawn.Layout = LayOutPaperFigure(view, table, size.width(), size.height(), kind, inputs);
  drawn.Image = QImage(size, QImage::Format_RGB32);
  drawn.Image.fill(Qt::red);  // anything not painted over shows
  QPainter painter(&drawn.Image);
  EXPECT_TRUE(DrawPaperFigure(painter, drawn.Layout, view, table, inputs));
  return drawn;
}

bool Dark(const QImage& image, int x, int y) {
  return qGray(image.pixel(x, y)) < 128;
}

// Dark pixels in the columns x0..x1 and rows y0..y1, both ends included.
int DarkIn(const QImage& image, int x0, int x1, int y0, int y1) {
  int n = 0;
  for (int y = std::max(0, y0); y <= std::min(image.height() - 1, y1); ++y)
    for (int x = std::max(0, x0); x <= std::min(image.width() - 1, x1); ++x) n += Dark(image, x, y);
  return n;
}

int FrameBottom(const PictureLayout& layout) {
  return layout.PanelTop[layout.Panels] - 2;
}

PaperInputs InputsFor(int textPixels, int radius = 3) {
  PaperInputs inputs;
  inputs.TextPixels = textPixels;
  inputs.SymbolRadius = radius;
  inputs.LineWidth = std::max(1, textPixels / 15);
  return inputs;
}

// Values beside every panel and under the time axis, both titles, and nothing cut at the
// picture's edges: the outermost rows and columns stay white.
TEST(PaperFigure, TickLabelsAndTitlesInsideThePictureAtSeveralSizes) {
  const struct {
    QSize Size;
    int Text;
  } sizes[] = {{{400, 300}, 12}, {{900, 600}, 20}, {{2126, 1594}, 33}, {{1039, 500}, 33}};
  for (const PictureKind kind : {PictureKind::Stacked, PictureKind::AllInOne})
    for (const auto& s : sizes) {
      table::ObservationTable table;
      testing::Fill(table, testing::TwoChannelRows());
      ViewState view = testing::LoadedView(table);
      view.AllInOne = kind == PictureKind::AllInOne;
      Rescale(view, table);
      const Drawn d = Render(view, table, s.Size, kind, InputsFor(s.Text));
      const QImage& image = d.Image;
      const PictureLayout& layout = d.Layout;
      SCOPED_TRACE(::testing::Message() << s.Size.width() << "x" << s.Size.height() << " kind "
                                        << static_cast<int>(kind));
      const int w = image.width(), h = image.height();
      EXPECT_EQ(DarkIn(image, 0, w - 1, 0, 0) + DarkIn(image, 0, w - 1, h - 1, h - 1) +
                    DarkIn(image, 0, 0, 0, h - 1) + DarkIn(image, w - 1, w - 1, 0, h - 1),
                0);
      EXPECT_EQ(image.pixel(w / 2, h / 2) & 0xffffff, 0xffffffu & QColor(Qt::white).rgb());
      const int text = QFontMetrics(PaperFont(s.Text)).height();
      // The value labels of each panel, between the vertical title and the frame.
      for (int p = 1; p <= layout.Panels; ++p)
        EXPECT_GT(DarkIn(image, text + text / 4 + 1, layout.LeftFrame - 2, layout.PanelTop[p - 1],
                         layout.PanelTop[p] - 4),
                  0)
            << "panel " << p;
      // The time labels under the frame, the time title under them, the value title left.
      const int labels = FrameBottom(layout) + 2;
      EXPECT_GT(DarkIn(image, 0, w - 1, labels, labels + text), 0);
      EXPECT_GT(DarkIn(image, layout.LeftFrame, layout.RightFrame, h - text - text / 4, h - 1), 0);
      EXPECT_GT(DarkIn(image, 0, text + text / 4, layout.PanelTop[0], FrameBottom(layout)), 0);
    }
}

// The time title is the table's scale: the band under the labels holds exactly that text in the
// figure's font.
TEST(PaperFigure, TheTimeTitleTextIsDrawn) {
  table::ObservationTable table;
  testing::Fill(table, testing::TwoChannelRows());
  table.Times = {table::TimeStandard::Tdb, table::TimeReference::Barycentric, 2457000};
  const ViewState view = testing::LoadedView(table);
  const PaperInputs inputs = InputsFor(20);
  const Drawn d = Render(view, table, {900, 600}, PictureKind::Stacked, inputs);
  const QFont font = PaperFont(inputs.TextPixels);
  const QFontMetrics metrics(font);
  const int h = metrics.height();
  const QString title = "BJD_TDB - 2457000";
  const int tw = metrics.horizontalAdvance(title);
  QImage expected(d.Image.size(), QImage::Format_RGB32);
  expected.fill(Qt::white);
  {
    QPainter painter(&expected);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(
        QRect((d.Layout.LeftFrame + d.Layout.RightFrame - tw) / 2, 600 - h - h / 4, tw + 1, h),
        Qt::AlignLeft | Qt::AlignTop, title);
  }
  int dark = 0;
  for (int y = 600 - h - h / 4; y < 600; ++y)
    for (int x = 0; x < 900; ++x) {
      ASSERT_EQ(d.Image.pixel(x, y), expected.pixel(x, y)) << x << "," << y;
      dark += Dark(expected, x, y);
    }
  EXPECT_GT(dark, 20);
}

// Channel 1, marked and so blue, holds the extremes of its range; nothing of it may be painted
// outside its own panel, whatever the dot size and direction.
TEST(PaperFigure, NoPointOfAPanelInsideTheNextOne) {
  for (const int radius : {1, 4, 9})
    for (const bool upwards : {false, true}) {
      table::ObservationTable table;
      std::vector<testing::Row> rows;
      for (int t = 0; t <= 40; ++t)
        rows.push_back(
            {base::Real(t),
             {base::Real(t % 9 == 0 ? 14 : 12 + (t % 5) * 0.2L), base::Real(t % 4) * 0.1L}});
      testing::Fill(table, rows);
      table.ChannelMark[1] = true;
      ViewState view = testing::LoadedView(table);
      view.NonReverseYAxis = upwards;
      PaperInputs inputs = InputsFor(16, radius);
      inputs.Colour = true;
      const Drawn d = Render(view, table, {600, 400}, PictureKind::Stacked, inputs);
      const PixelArea own = PanelArea(d.Layout, 1);
      int inside = 0, outside = 0;
      for (int y = 0; y < d.Image.height(); ++y)
        for (int x = 0; x < d.Image.width(); ++x) {
          if (QColor(d.Image.pixel(x, y)) != BlueColour) continue;
          const bool in = x >= own.Left && x <= own.Right && y >= own.Top && y <= own.Bottom;
          (in ? inside : outside) += 1;
        }
      EXPECT_GT(inside, 40) << radius;
      EXPECT_EQ(outside, 0) << radius << " " << upwards;
      // The deepest points reach the panel's edge rows but no further.
      EXPECT_LT(own.Bottom, d.Layout.PanelTop[1] - 2);
    }
}

// Values rising with time: their points rise to the right when the axis grows upwards and fall
// when it is reversed, as for magnitudes.
TEST(PaperFigure, DirectionOfTheValueAxis) {
  for (const bool upwards : {false, true}) {
    table::ObservationTable table;
    std::vector<testing::Row> rows;
    for (int t = 0; t <= 20; ++t) rows.push_back({base::Real(t), {base::Real(t)}});
    testing::Fill(table, rows);
    table.ChannelMark[1] = true;
    ViewState view = testing::LoadedView(table);
    view.NonReverseYAxis = upwards;
    PaperInputs inputs = InputsFor(16);
    inputs.Colour = true;
    const Drawn d = Render(view, table, {500, 300}, PictureKind::Stacked, inputs);
    auto blueRow = [&](int x0, int x1) {
      long sum = 0, n = 0;
      for (int y = 0; y < 300; ++y)
        for (int x = x0; x <= x1; ++x)
          if (QColor(d.Image.pixel(x, y)) == BlueColour) sum += y, ++n;
      return n > 0 ? sum / n : -1;
    };
    const long left = blueRow(XOfTime(d.Layout, 0) - 5, XOfTime(d.Layout, 2));
    const long right = blueRow(XOfTime(d.Layout, 18), XOfTime(d.Layout, 20) + 5);
    ASSERT_GE(left, 0);
    ASSERT_GE(right, 0);
    if (upwards)
      EXPECT_GT(left, right + 100);
    else
      EXPECT_LT(left + 100, right);
  }
}

// The bar of a known error spans 2 e PixelsPerValue rows, centred on the point.
TEST(PaperFigure, ErrorBarLengthInPixels) {
  table::ObservationTable table;
  testing::Fill(table, {{0, {10, 0.1L}}, {1, {11, 0.5L}}, {2, {12, 0.2L}}});
  table::ExtractErrorChannels(table);
  table.ChannelMark[1] = true;
  ViewState view = testing::LoadedView(table);
  PaperInputs inputs = InputsFor(16, 2);
  inputs.Colour = true;
  const Drawn d = Render(view, table, {400, 600}, PictureKind::Stacked, inputs);
  const int x = XOfTime(d.Layout, 1);
  int top = -1, bottom = -1;
  for (int y = 0; y < 600; ++y)
    if (QColor(d.Image.pixel(x, y)) == BlueColour) {
      if (top < 0) top = y;
      bottom = y;
    }
  const double ppv = static_cast<double>(d.Layout.PixelsPerValue);
  ASSERT_GT(ppv * 0.5, 20);  // the bar is well longer than the dot
  EXPECT_NEAR(bottom - top, 2 * 0.5 * ppv, 1.5);
  EXPECT_NEAR((top + bottom) / 2.0, YOfValue(d.Layout, 1, 11), 1);
}

// A vector device given more points than it holds as symbols gets them as one image: replayed,
// the data areas are what the picture drawn straight into an image shows.
TEST(PaperFigure, ManyPointsOnAVectorDeviceAsOnAnImage) {
  table::ObservationTable table;
  std::vector<testing::Row> rows;
  const int n = static_cast<int>(VectorPointLimit / 2) + 1000;  // two channels pass the limit
  for (int r = 0; r < n; ++r) {
    const base::Real t = r * 1e-4L;
    rows.push_back({t, {12 + 0.3L * std::sin(t * 7), 11 + 0.1L * std::cos(t * 3)}});
  }
  testing::Fill(table, rows);
  const ViewState view = testing::LoadedView(table);
  const PaperInputs inputs = InputsFor(14, 2);
  const QSize size(700, 500);
  const Drawn direct = Render(view, table, size, PictureKind::Stacked, inputs);
  QPicture picture;
  {
    QPainter painter(&picture);
    ASSERT_TRUE(DrawPaperFigure(painter, direct.Layout, view, table, inputs));
  }
  QImage replayed(size, QImage::Format_RGB32);
  replayed.fill(Qt::red);
  {
    QPainter painter(&replayed);
    picture.play(&painter);
  }
  const PictureLayout& layout = direct.Layout;
  const int tick = inputs.TextPixels / 3 + 2;
  int dark = 0;
  for (int p = 1; p <= layout.Panels; ++p)
    for (int y = layout.PanelTop[p - 1] + tick; y <= layout.PanelTop[p] - 4 - tick; ++y)
      for (int x = layout.LeftFrame + tick; x <= (layout.LeftFrame + layout.RightFrame) / 2; ++x) {
        ASSERT_EQ(replayed.pixel(x, y), direct.Image.pixel(x, y)) << x << "," << y;
        dark += Dark(direct.Image, x, y);
      }
  EXPECT_GT(dark, 1000);
}

}  // namespace
}  // namespace zet::view
