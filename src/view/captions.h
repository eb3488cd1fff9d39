#pragma once
// The three texts laid over the picture: the figure caption and the two axis titles, each with
// the place of its top-left corner on the picture. The window draws its labels from them; they
// change only through the Captions dialog, a drag, or an Open, which starts them afresh.
#include <string>
#include <utility>

#include "table/time_scale.h"

namespace zet::view {

struct CaptionText {
  std::string Text;
  int X = 0;
  int Y = 0;
  // Placed by the user; until then the caption stands on the fresh picture's spot for it.
  bool Moved = false;
  // The toolkit's description of the chosen font; empty: the label's own font.
  std::string Font;
};

struct Captions {
  CaptionText Figure{"", 60, 4, false, ""};
  CaptionText Vertical{"m", 8, 15, false, ""};
  CaptionText Horizontal{"Time", 0, 0, false, ""};
  // The scale TitleTimeAxis last gave the time axis, so that it can take it back.
  std::string TimeTitle;
};

// The texts and places of a fresh document; the fonts chosen stay.
inline void ResetCaptions(Captions& captions) {
  const Captions fresh;
  for (auto [now, start] :
       {std::pair{&captions.Figure, &fresh.Figure}, std::pair{&captions.Vertical, &fresh.Vertical},
        std::pair{&captions.Horizontal, &fresh.Horizontal}}) {
    const std::string font = now->Font;
    *now = *start;
    now->Font = font;
  }
}

// The time axis names the table's scale ("BJD_TDB - 2457000") where it is known, in place of
// "Time" or of the scale it named before; when the scale is no longer known the scale it named is
// "Time" again. A title the user typed stays.
inline void TitleTimeAxis(Captions& captions, const table::TimeScale& scale) {
  std::string& title = captions.Horizontal.Text;
  if (!scale.Known()) {
    if (!captions.TimeTitle.empty() && title == captions.TimeTitle) title = "Time";
    captions.TimeTitle.clear();
    return;
  }
  if (title != "Time" && !table::ParseTimeScale(title)) return;
  title = captions.TimeTitle = table::TimeScaleText(scale);
}

}  // namespace zet::view
