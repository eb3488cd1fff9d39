#pragma once
// The one record every picture is drawn from: the visible time window, the cursor, the value
// range of every channel, the panel stack's proportions, the axis switches and the data mode, all
// in data units; the pixels are each picture's own (PictureLayout). The shown-channel
// count and the per-channel axis inversion are attributes of the table (ShownChannels, InvertY).
//
// Folder view/: the plain part (this record, scaling, the picture layout, pointing, key moves,
// status texts) includes table/, analysis/ and base/ only; the *_renderer files alone use QtGui.
#include <array>
#include <string>

#include "base/real.h"
#include "base/thread_pool.h"

namespace zet::view {

using base::MaxChannels;
using base::MaxRows;
using base::Real;

inline constexpr const char* OriginalDataName = "original data";
inline constexpr const char* DifferenciesName = "differencies";
inline constexpr const char* SingleChanelName = "single chanel";
inline constexpr const char* MagnitudeUnitWord = " magnitude ";
inline constexpr const char* FluxUnitWord = " flux ";

// The rectangle dragged with the mouse. The values are those of channel 1's scale at the
// rectangle's lower and upper screen edges.
struct MouseSelection {
  bool Valid = false;
  Real Time1 = 0;
  Real Time2 = 0;
  Real LowerEdgeValue = 0;
  Real UpperEdgeValue = 0;
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
};

enum class DataMode { OriginalData, Differencies, SingleChanel };

struct ViewState {
  // The visible time window and the rows inside it.
  Real TimeStart = 0;
  Real TimeEnd = 0;
  Real TimeWidth = 0;
  int FirstRow = 1;
  int LastRow = 0;

  int CursorRow = 1;
  int CursorChannel = 1;

  std::array<Real, MaxChannels + 1> ValueMin{};
  std::array<Real, MaxChannels + 1> ValueMax{};
  Real RangeSum = 0;
  // What the panel stack is proportioned by: each shown channel's range as the last Rescale found
  // it (before the all-in-one picture widened channel 1's). Ranges set later (a zoom to the
  // selection, "Scale axes") change the scale inside the panels, not the stack.
  std::array<Real, MaxChannels + 1> PanelRange{};
  // Per shown channel, the present values the last Rescale scanned that lie beyond the drawable
  // magnitude: left out of the range and not drawn.
  std::array<int, MaxChannels + 1> UndrawnValues{};

  bool ScaleToWindow = false;    // one-shot: the next Rescale scans only the visible rows
  bool LastShiftForward = true;  // direction of the search when the window holds no row

  DataMode Mode = DataMode::OriginalData;
  int SingleChannel = 1;
  // Size of the table's deletion log when the current data mode was entered: the deletions made
  // since are cells of the mode's working rows.
  std::size_t DeletionsAtModeEntry = 0;
  std::string UnitWord = MagnitudeUnitWord;

  // The shown-channel spinner's upper limit; its value is the table's ShownChannels.
  int ShownChannelLimit = 0;

  MouseSelection Selection;

  // Checked menu items that belong to the view. "even channel is error" is the table's
  // ErrorPairsOn.
  bool NonReverseYAxis = false;        // "Non-Reverse Y &Axis"
  bool AllInOne = false;               // "All in one"
  bool PhaseCurveOn = false;           // "Phase Curve     (F)"
  bool ErrorBarElsePoint = true;       // "error bar (else point)"
  bool LinesForUnmarkChannel = false;  // "Lines for UnMark channel "

  // The row-count text of the lower panel, written by LocateWindow.
  std::string RowsText;

  // The threads the scaling and the drawing of a big table may use: the front end's choice.
  base::Parallelism Threads;
};

// The data-mode name of the window caption: "original data", "differencies", "single chanel".
std::string ModeName(DataMode mode);

}  // namespace zet::view
