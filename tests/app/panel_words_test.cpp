// The header words of a file name its panels in the real window; captions and title stay.
#include <QFile>
#include <QImage>

#include "app/window_fixture.h"

namespace zet::app::testing {
namespace {

TEST_F(WindowTest, HeaderWordsNameThePanelsAndTheCaptionsStay) {
  Start();
  const QString file = WriteStar();  // "JD V C1 C2" over three channels
  OpenThroughMenu(file);
  ASSERT_EQ(Work().Table.ChannelCount, 3);
  EXPECT_EQ(Work().Table.Word(1), "V");
  EXPECT_EQ(Work().Table.Word(3), "C2");
  EXPECT_EQ(window_->windowTitle(), Title(file + "  1", "original data"));
  EXPECT_EQ(Work().Table.Caption(2), (file + "  1").toStdString());
  const QImage with = Work().Buffers.CleanCopy;
  const view::PictureLayout layout = Work().Buffers.Layout;

  // The same rows without the header line: the pictures differ only at the panels' top right.
  QFile named(file);
  ASSERT_TRUE(named.open(QIODevice::ReadOnly));
  QByteArray rows = named.readAll();
  rows.remove(0, rows.indexOf('\n') + 1);
  OpenThroughMenu(Write("bare.dat", rows));
  EXPECT_EQ(Work().Table.Word(1), "");
  const QImage& without = Work().Buffers.CleanCopy;
  ASSERT_EQ(with.size(), without.size());
  int perPanel[4] = {};
  for (int y = 0; y < with.height(); ++y)
    for (int x = 0; x < with.width(); ++x) {
      if (with.pixel(x, y) == without.pixel(x, y)) continue;
      const int c = view::ChannelAtPixel(layout, y);
      EXPECT_EQ(QColor(with.pixel(x, y)), QColor(Qt::black)) << x << " " << y;
      EXPECT_GT(y, layout.PanelTop[c - 1]) << y;
      EXPECT_LE(y, layout.PanelTop[c - 1] + 12) << y;
      EXPECT_GT(x, layout.RightFrame - 100) << x;
      EXPECT_LE(x, layout.RightFrame - 9) << x;
      ++perPanel[c];
    }
  for (int c = 1; c <= 3; ++c) EXPECT_GE(perPanel[c], 5) << c;
}

}  // namespace
}  // namespace zet::app::testing
