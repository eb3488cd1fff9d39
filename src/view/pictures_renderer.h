#pragma once
// Pictures: the one redraw every command ends with. It draws the picture of the current display
// mode into the window's off-screen picture, keeps a clean copy without the cursor (so the cursor
// can be moved without a full redraw), and returns the texts and command states for the window.
#include <QImage>
#include <string>

#include "table/observation_table.h"
#include "view/all_in_one_renderer.h"
#include "view/channel_renderer.h"
#include "view/status_texts.h"
#include "view/view_state.h"

namespace zet::view {

struct PictureBuffers {
  QImage Picture;    // what the window shows
  QImage CleanCopy;  // the same without the cursor
  // The geometry both were drawn with: the mouse and the cursor map through it.
  PictureLayout Layout;
};

struct PictureInputs {
  ChannelPictureInputs Channel;
  AllInOneInputs AllInOne;  // drawn while "All in one" is checked
  StatusEphemeris Ephemeris;
  char DecimalSeparator = '.';
};

struct PicturesResult {
  bool Drawn = false;      // false: no data; the window keeps its states
  std::string Caption;     // the window title
  std::string StatusLine;  // left label of the lower status panel
  std::string RowsText;    // right label: "n points a to b"
  std::string Note;        // what the picture leaves out (UndrawnValuesNote); empty when nothing
};

// Locates the window (the one change of `view`), lays out a picture of view.PictureWidth x
// view.PictureHeight and draws it into the buffers, which keep the layout.
PicturesResult Pictures(PictureBuffers& buffers, ViewState& view,
                        const table::ObservationTable& table, const PictureInputs& inputs);

// Restores the clean copy and draws the cursor at its current cell, where the layout of the
// buffers puts it.
void RedrawCursor(PictureBuffers& buffers, const ViewState& view,
                  const table::ObservationTable& table, const SymbolSettings& symbol);

}  // namespace zet::view
