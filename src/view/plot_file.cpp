#include "view/plot_file.h"

#include <algorithm>

#include "base/number_text.h"

namespace zet::view {
namespace {

// The frame's square of side 3 with a margin of a tenth: corners at 0.3 and 2.7.
constexpr base::Real FrameSide = 3;

void AppendPoint(std::string& out, const char* command, base::Real x, base::Real y) {
  out += command;
  base::AppendExponential(out, x);
  out += ' ';
  base::AppendExponential(out, y);
  out += "\r\n";
}

}  // namespace

std::string PlotFileName(const std::string& chosen) {
  return chosen + ".dat";
}

std::string PlotFileText(const table::ObservationTable& table) {
  const base::Real low = FrameSide / 10;
  const base::Real high = FrameSide * 9 / 10;
  std::string out = " sp 2 \r\n";
  // Five points for four corners: the last command returns to (0.3, 0.3) and closes the square.
  AppendPoint(out, " MA ", low, low);
  AppendPoint(out, " PA ", high, low);
  AppendPoint(out, " PA ", high, high);
  AppendPoint(out, " PA ", low, high);
  AppendPoint(out, " PA ", low, low);
  out += ' ';
  out += PlotSymbolFile;
  out += "\r\n";
  const int shown = std::clamp(table.ShownChannels, 0, base::MaxChannels);
  const int rows = std::max(table.RowCount, 0);
  // A row with numbers of the usual width takes 4 + 11 + 1 + 8 + 15 = 39 bytes, so 40 per row
  // spares the string from growing in steps.
  out.reserve(out.size() + static_cast<std::size_t>(shown) * rows * 40);
  char line[3 * base::MaxFastFixedLength];
  for (int c = 1; c <= shown; ++c) {
    const auto& values = table.Channels[c].Value;
    for (int r = 1; r <= rows; ++r) {
      // Rows count from 1; a column shorter than the table gives 0 for the rows it lacks.
      const base::Real v = static_cast<std::size_t>(r) < values.size() ? values[r] : 0;
      char* at = line;
      at = std::copy_n("ps  ", 4, at);
      char* end = base::WriteFixedFast(at, table.Time[r], 11, 5);
      if (end != nullptr) {
        *end++ = ' ';
        end = base::WriteFixedFast(end, v, 8, 4);
      }
      if (end != nullptr) {
        out.append(line, end);
      } else {  // a number too long for the fast form
        out += "ps  ";
        base::AppendFixed(out, table.Time[r], 11, 5);
        out += ' ';
        base::AppendFixed(out, v, 8, 4);
      }
      out += "  0.1  0  \"*\"\r\n";
    }
  }
  return out;
}

}  // namespace zet::view
