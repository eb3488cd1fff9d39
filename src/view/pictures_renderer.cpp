#include "view/pictures_renderer.h"

#include <QPainter>

#include "view/picture_layout.h"
#include "view/scaling.h"

namespace zet::view {
namespace {

// A picture of the right size that no other QImage shares, so drawing never detaches it.
void PrepareImage(QImage& image, QSize size) {
  if (image.size() != size || image.format() != QImage::Format_RGB32)
    image = QImage(size, QImage::Format_RGB32);
  else
    image.bits();
}

}  // namespace

PicturesResult Pictures(PictureBuffers& buffers, ViewState& view,
                        const table::ObservationTable& table, const PictureInputs& inputs) {
  PicturesResult result;
  result.Caption = WindowCaption(view, table);
  const QSize size(view.PictureWidth, view.PictureHeight);
  if (table.RowCount < 1 || size.width() < 1 || size.height() < 1) return result;

  LocateWindow(view, table);
  const PictureLayout layout =
      LayOut(view, table, size.width(), size.height(), ScreenPictureKind(view));
  PrepareImage(buffers.Picture, size);
  bool drawn = false;
  {
    QPainter painter(&buffers.Picture);
    drawn = view.AllInOne
                ? DrawAllInOnePicture(painter, layout, view, table, inputs.Channel, inputs.AllInOne)
                : DrawChannelPicture(painter, layout, view, table, inputs.Channel);
  }
  if (!drawn) return result;
  buffers.Layout = layout;
  buffers.CleanCopy = buffers.Picture.copy();
  {
    QPainter painter(&buffers.Picture);
    DrawCursor(painter, layout, view, table, inputs.Channel.Symbol);
  }
  result.Drawn = true;
  result.Caption = WindowCaption(view, table);
  result.StatusLine = StatusLineText(view, table, inputs.Ephemeris, inputs.DecimalSeparator);
  result.RowsText = view.RowsText;
  result.Note = UndrawnValuesNote(view, table);
  return result;
}

void RedrawCursor(PictureBuffers& buffers, const ViewState& view,
                  const table::ObservationTable& table, const SymbolSettings& symbol) {
  if (buffers.CleanCopy.isNull()) return;
  // A deep copy, so drawing the cursor leaves CleanCopy untouched.
  buffers.Picture = buffers.CleanCopy.copy();
  QPainter painter(&buffers.Picture);
  DrawCursor(painter, buffers.Layout, view, table, symbol);
}

}  // namespace zet::view
