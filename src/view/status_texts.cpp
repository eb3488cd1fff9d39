#include "view/status_texts.h"

#include <algorithm>
#include <cmath>

#include "base/number_text.h"
#include "base/version.h"

namespace zet::view {

std::string WindowCaption(const ViewState& view, const table::ObservationTable& table) {
  // The system's own files do not say what their times are; their title stays as it was.
  const std::string scale = table.Times.Known() ? " " + table::TimeScaleText(table.Times) : "";
  return base::ProgramTitle + table.Caption(view.CursorChannel) + " " + ModeName(view.Mode) +
         view.UnitWord + scale;
}

std::string PanelWord(const ViewState& view, const table::ObservationTable& table, int panel) {
  auto word = [&](int channel) {
    // With error pairs on, channel 3 takes word 2 * 3 - 1 = 5.
    return table.Word(table.ErrorPairsOn ? 2 * channel - 1 : channel);
  };
  switch (view.Mode) {
    case DataMode::SingleChanel:
      return panel == 1 ? word(view.SingleChannel) : std::string();
    case DataMode::Differencies: {
      const std::string a = word(panel), b = word(panel + 1);
      // A difference needs both words; if either is missing the panel gets no name instead of a
      // dangling minus.
      return a.empty() || b.empty() ? std::string() : a + "-" + b;
    }
    default:
      return word(panel);
  }
}

std::string UndrawnValuesNote(const ViewState& view, const table::ObservationTable& table) {
  std::string note;
  const int shown = std::clamp(table.ShownChannels, 0, MaxChannels);
  for (int c = 1; c <= shown; ++c) {
    const int n = view.UndrawnValues[c];
    if (n <= 0) continue;
    if (!note.empty()) note += "; ";
    note +=
        "channel " + std::to_string(c) + ": " + std::to_string(n) +
        (n == 1 ? " value beyond the drawable range is" : " values beyond the drawable range are") +
        " not drawn";
  }
  return note;
}

std::string StatusLineText(const ViewState& view, const table::ObservationTable& table,
                           const StatusEphemeris& ephemeris, char decimalSeparator) {
  const int row = view.CursorRow;
  if (table.RowCount < 1 || row < 1 || row > table.RowCount) return {};
  // In "single chanel" the channel lives in live channel 1; the text names its table channel.
  const bool single = view.Mode == DataMode::SingleChanel;
  const int liveChannel = single ? 1 : view.CursorChannel;
  const int shownChannel = single ? view.SingleChannel : view.CursorChannel;
  const Real time = table.Time[row];
  const bool present = table.Present(row, liveChannel);
  const auto& values = table.Channels[std::clamp(liveChannel, 1, MaxChannels)].Value;
  const Real value = static_cast<std::size_t>(row) < values.size() ? values[row] : 0;
  auto fixed = [&](Real x) {
    return base::WithDecimalSeparator(base::FixedPrecisionText(x, 15, 7), decimalSeparator);
  };

  std::string text = "Current point = " + std::to_string(row) + "   " +
                     std::to_string(shownChannel) + "  x=" + fixed(time) +
                     // An absent cell holds no measurement; its stored number means nothing.
                     " y=" + (present ? fixed(value) : std::string("absent"));
  if (present && time != 0) text += "  1/x=" + fixed(1 / time);
  if (view.PhaseCurveOn) {
    const Real savedTime =
        static_cast<std::size_t>(row) < table.SavedTime.size() ? table.SavedTime[row] : 0;
    text += " t=" + base::GeneralText(savedTime) + " T0=" + base::GeneralText(ephemeris.T0) +
            " P=" + base::GeneralText(ephemeris.P);
  } else if (ephemeris.P > 0) {
    Real phase = (value - ephemeris.T0) / ephemeris.P;
    if (ephemeris.Q != 0 && ephemeris.QuadraticCycle) phase = ephemeris.QuadraticCycle(phase);
    phase -= std::floor(phase);
    if (phase >= 1) phase = 0;
    // The all-in-one picture words its read-out differently.
    text += (view.AllInOne ? " fase:=" : " phase:=") + base::FixedPrecisionText(phase, 6, 4);
  }
  text += "\t" + table.Caption(shownChannel);
  return text;
}

}  // namespace zet::view
