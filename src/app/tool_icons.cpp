/*
 * Draws each tool button's picture with vector calls on a transparent 16 by 16 pixmap and returns
 * it as an icon. DrawToolIcon prepares the painter and picks the drawing by kind; Magnifier, Arrow
 * and Letter hold the shapes that two kinds share and differ only by a flag or by text and colour.
 * All coordinates are pixels of that small square with y growing downwards, and later shapes cover
 * earlier ones, so the order of the calls is part of each picture. As it paints on a QPixmap, the
 * application object must exist before the first call.
 */
#include "app/tool_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace zet::app {

namespace {

void Magnifier(QPainter& p, bool plus) {
  p.setPen(QPen(Qt::black, 1.5));
  p.setBrush(QColor(220, 235, 255));
  // The lens spans 2 to 11, so its centre is 6.5; the strokes of the minus and plus run from 4.5
  // to 8.5 to stay centred in it.
  p.drawEllipse(QRectF(2, 2, 9, 9));
  p.setPen(QPen(Qt::black, 2.5));
  // The handle starts just outside the rim, which on the diagonal lies near 9.7, and its thick pen
  // closes the gap.
  p.drawLine(QPointF(10, 10), QPointF(14.5, 14.5));
  p.setPen(QPen(Qt::black, 1.2));
  p.drawLine(QPointF(4.5, 6.5), QPointF(8.5, 6.5));
  if (plus) p.drawLine(QPointF(6.5, 4.5), QPointF(6.5, 8.5));
}

void Arrow(QPainter& p, bool left) {
  QPainterPath path;
  if (left) {
    // Starts at the tip and goes round the outline. The other branch is the same path mirrored
    // about the middle, x becoming 16 - x: the tip at 2 turns into 14, while the head's base stays
    // at 8.
    path.moveTo(2, 8);
    path.lineTo(8, 2);
    path.lineTo(8, 5.5);
    path.lineTo(14, 5.5);
    path.lineTo(14, 10.5);
    path.lineTo(8, 10.5);
    path.lineTo(8, 14);
  } else {
    path.moveTo(14, 8);
    path.lineTo(8, 2);
    path.lineTo(8, 5.5);
    path.lineTo(2, 5.5);
    path.lineTo(2, 10.5);
    path.lineTo(8, 10.5);
    path.lineTo(8, 14);
  }
  // Joins the lower corner of the head to the tip; without it that edge would be filled but have
  // no outline.
  path.closeSubpath();
  p.setPen(QPen(QColor(0, 0, 128), 1));
  p.setBrush(QColor(60, 120, 220));
  p.drawPath(path);
}

void Letter(QPainter& p, const QString& text, const QColor& colour) {
  p.setPen(QPen(colour, 1));
  // No brush, so the inside of the ring stays transparent and the button's background shows
  // through.
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QRectF(1, 1, 14, 14));
  QFont font = p.font();
  // A size in pixels, not points, keeps the letter inside the ring whatever the screen's
  // resolution.
  font.setPixelSize(11);
  font.setBold(true);
  p.setFont(font);
  p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, text);
}

}  // namespace

QIcon DrawToolIcon(ToolIcon kind) {
  QPixmap pixmap(16, 16);
  // A new pixmap has undefined contents, so it must be cleared before anything is drawn.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // There is no default branch: a value outside the enum would give an empty, fully transparent
  // icon.
  switch (kind) {
    case ToolIcon::Open:  // a folder
      p.setPen(QPen(QColor(120, 90, 0), 1));
      p.setBrush(QColor(250, 210, 90));
      // Edges on half pixels let a pen of width 1 cover exactly one pixel row or column: the left
      // edge at 1.5 fills column 1, the right one at 14.5 fills column 14. The other rectangles
      // follow the same rule.
      p.drawRect(QRectF(1.5, 4.5, 13, 9));
      p.drawRect(QRectF(1.5, 2.5, 5, 2));
      break;
    case ToolIcon::AddFigure:  // a sheet with a plus
      p.setPen(QPen(Qt::black, 1));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(2.5, 1.5, 9, 13));
      p.setPen(QPen(QColor(0, 128, 0), 2));
      // The two strokes cross at (11, 11), over the sheet's lower right corner, so they must come
      // after the sheet.
      p.drawLine(QPointF(11, 7), QPointF(11, 15));
      p.drawLine(QPointF(7, 11), QPointF(15, 11));
      break;
    case ToolIcon::Save:  // a diskette
      p.setPen(QPen(Qt::black, 1));
      p.setBrush(QColor(70, 70, 160));
      p.drawRect(QRectF(1.5, 1.5, 13, 13));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(4.5, 1.5, 7, 5));
      p.drawRect(QRectF(3.5, 9.5, 9, 5));
      break;
    case ToolIcon::Print:  // a printer
      p.setPen(QPen(Qt::black, 1));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(4.5, 1.5, 7, 5));
      p.setBrush(QColor(170, 170, 170));
      p.drawRect(QRectF(1.5, 6.5, 13, 6));
      p.setBrush(Qt::white);
      // Drawn last so that the printed sheet lies over the lower part of the grey body, from 10.5
      // to 12.5, and sticks out below it.
      p.drawRect(QRectF(4.5, 10.5, 7, 4));
      break;
    case ToolIcon::Captions:  // the letter A with an underline
      p.setPen(QPen(Qt::black, 1));
      {
        // The block ends the font's lifetime here; without it the later case labels would jump
        // over its initialisation, which C++ forbids.
        QFont font = p.font();
        font.setPixelSize(13);
        font.setBold(true);
        p.setFont(font);
      }
      // The text box is moved up by 2 to leave room for the underline, which covers 13.5 to 15.5.
      p.drawText(QRectF(0, -2, 16, 16), Qt::AlignCenter, "A");
      p.setPen(QPen(Qt::red, 2));
      p.drawLine(QPointF(2, 14.5), QPointF(14, 14.5));
      break;
    case ToolIcon::Color: {  // four colour squares
      const QColor colours[4] = {Qt::red, QColor(0, 160, 0), Qt::blue, QColor(230, 200, 0)};
      for (int i = 0; i < 4; ++i) {
        p.setPen(Qt::black);
        p.setBrush(colours[i]);
        // The remainder gives the column and the quotient the row: i = 3 lands at (8.5, 8.5), i =
        // 2 at (1.5, 8.5). A step of 7 for squares of 6 puts neighbouring outlines side by side.
        p.drawRect(QRectF(1.5 + 7 * (i % 2), 1.5 + 7 * (i / 2), 6, 6));
      }
      break;
    }
    case ToolIcon::Help:
      Letter(p, "?", QColor(0, 0, 160));
      break;
    case ToolIcon::Rules:
      Letter(p, QString::fromUtf8("П"), QColor(128, 0, 0));
      break;
    case ToolIcon::Zoom:
      Magnifier(p, true);
      break;
    case ToolIcon::Unzoom:
      Magnifier(p, false);
      break;
    case ToolIcon::Exit:  // a door with an arrow
      p.setPen(QPen(Qt::black, 1));
      p.setBrush(QColor(160, 110, 60));
      p.drawRect(QRectF(1.5, 1.5, 8, 13));
      p.setPen(QPen(Qt::red, 2));
      p.drawLine(QPointF(7, 8), QPointF(15, 8));
      p.drawLine(QPointF(12, 5), QPointF(15, 8));
      p.drawLine(QPointF(12, 11), QPointF(15, 8));
      break;
    case ToolIcon::Approximation: {  // points with a fitted curve
      p.setPen(Qt::NoPen);
      p.setBrush(Qt::black);
      const QPointF points[5] = {{2, 11}, {5, 6}, {8, 4}, {11, 7}, {14, 12}};
      for (const QPointF& point : points) p.drawEllipse(point, 1.2, 1.2);
      QPainterPath curve(QPointF(1, 12));
      // The middle point only pulls the curve and is not on it: the top is at y = 0.25 * 12 + 0.5
      // * (-1) + 0.25 * 12 = 5.5. The shape is fixed, not fitted to the points.
      curve.quadTo(QPointF(8, -1), QPointF(15, 12));
      p.setPen(QPen(Qt::red, 1.2));
      p.setBrush(Qt::NoBrush);
      p.drawPath(curve);
      break;
    }
    case ToolIcon::ShiftLeft:
      Arrow(p, true);
      break;
    case ToolIcon::ShiftRight:
      Arrow(p, false);
      break;
  }
  return QIcon(pixmap);
}

}  // namespace zet::app
