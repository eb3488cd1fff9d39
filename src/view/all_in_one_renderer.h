#pragma once
// The all-in-one picture: every channel of the table in one panel on the common value range,
// with the stack's ticks, symbols, overlays and cursor; in the phase picture the points are
// coloured by cycle, date, year or another period.
#include <vector>

#include "view/channel_renderer.h"
#include "view/phase_colours.h"
#include "view/picture_layout.h"
#include "view/view_state.h"

namespace zet::view {

inline const QColor PurpleColour{128, 0, 128};
inline const QColor MagentaColour{255, 0, 255};
// By colour index: blue, red, green, purple, black.
inline const std::array<QColor, PhaseColourCount> PhaseColours{BlueColour, RedColour, GreenColour,
                                                               PurpleColour, BlackColour};

struct AllInOneInputs {
  AllInOneSettings Settings;
  PhaseColourSettings Colouring;
  Real T0 = 0;  // the light elements the cycles count from
  Real P = 0;
};

// Channels 1..channelCount, the cursor channel and the last one exchanged: the cursor channel
// is drawn last, on top.
std::vector<int> AllInOneChannelOrder(int channelCount, int cursorChannel);

// Which channels are drawn in which order and colours: the cursor channel purple (marked) or
// magenta, other marked channels blue, the rest in the drawing colour, and in the phase picture
// the points by cycle. Without `colours` (the export without "color") the colours are left to the
// point pens.
PointPlan AllInOnePlan(const ViewState& view, const table::ObservationTable& table,
                       const ChannelPictureInputs& inputs, const AllInOneInputs& allInOne,
                       bool colours);

// Everything except the cursor, into a picture laid out as PictureKind::AllInOne, over a window
// already located. False (nothing drawn) without data.
bool DrawAllInOnePicture(QPainter& painter, const PictureLayout& layout, const ViewState& view,
                         const table::ObservationTable& table, const ChannelPictureInputs& inputs,
                         const AllInOneInputs& allInOne);

}  // namespace zet::view
