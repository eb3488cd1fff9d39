#pragma once
// Keys and mouse events sent to the real window, and small tables written for them.
#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include "app/plot_picture.h"
#include "app/window_fixture.h"
#include "view/pointing.h"

namespace zet::app::testing {

class KeyWindowTest : public WindowTest {
 protected:
  // One channel: the times 1, 2, ... with these values.
  QString WriteValues(const std::vector<double>& values, const QString& name = "one.dat") {
    QByteArray text;
    // Index 0 becomes time 1, so a first value of 12.5 gives the line "1 12.5000". Values are
    // rounded to four decimals, which a comparison with the input must allow for.
    for (std::size_t i = 0; i < values.size(); ++i)
      text += QByteArray::number(static_cast<int>(i + 1)) + " " +
              QByteArray::number(values[i], 'f', 4) + "\n";
    return Write(name, text);
  }

  void OpenStar() {
    Start();
    OpenThroughMenu(WriteStar());
  }

  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(window_.get(), static_cast<Qt::Key>(key), modifiers);
  }

  PlotPicture* Picture() { return window_->Picture(); }

  void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
             Qt::KeyboardModifiers modifiers) {
    const QPointF local(at);
    QMouseEvent event(type, local, Picture()->mapToGlobal(local), button, buttons, modifiers);
    QApplication::sendEvent(Picture(), &event);
  }
  void Press(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, modifiers);
  }
  void Drag(QPoint to, Qt::KeyboardModifiers modifiers) {
    Mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, modifiers);
  }
  void Release(QPoint at, Qt::KeyboardModifiers modifiers) {
    Mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, modifiers);
  }
  void Click(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Press(at, modifiers);
    Release(at, modifiers);
  }
  void Hover(QPoint at) { Mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, {}); }

  // Where the point of (row, channel) is drawn.
  QPoint PointAt(int row, int channel) {
    const view::PictureLayout& layout = Work().Buffers.Layout;
    const table::ObservationTable& table = Work().Table;
    // The casts drop the fraction: 120.9 becomes pixel 120.
    return QPoint(
        static_cast<int>(view::ExactXOfTime(layout, table.Time[row])),
        static_cast<int>(view::ExactYOfValue(layout, channel, table.Channels[channel].Value[row])));
  }

  int Row() { return Work().View.CursorRow; }
  int Channel() { return Work().View.CursorChannel; }
  base::Real Value(int row, int channel = 1) { return Work().Table.Channels[channel].Value[row]; }
  bool Present(int row, int channel = 1) { return Work().Table.Present(row, channel); }

  static QByteArray ReadAll(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads the same as an empty one.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
  }
};

}  // namespace zet::app::testing
