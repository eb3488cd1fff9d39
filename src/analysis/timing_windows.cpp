#include "analysis/timing_windows.h"

#include <algorithm>
#include <cmath>

#include "base/decimal_text.h"
#include "base/line_reader.h"
#include "base/number_text.h"

namespace zet::analysis {

const char* IntervalFormName(IntervalForm form) {
  return form == IntervalForm::Rows ? "pairs of rows" : "pairs of times";
}

RowRange RowsOfTimes(const table::ObservationTable& table, Real start, Real end) {
  const auto begin = table.Time.begin() + 1, stop = table.Time.begin() + table.RowCount + 1;
  const int first = static_cast<int>(std::lower_bound(begin, stop, start) - table.Time.begin());
  const int last = static_cast<int>(std::upper_bound(begin, stop, end) - table.Time.begin()) - 1;
  return {first, last};
}

namespace {

int PresentPoints(const table::ObservationTable& table, RowRange rows) {
  int present = 0;
  for (int r = std::max(rows.First, 1); r <= std::min(rows.Last, table.RowCount); ++r)
    present += table.Present(r, 1);
  return present;
}

// Keeps the window when it holds enough points, else names it.
void AddWindow(const table::ObservationTable& table, TimingWindow window, Real start, Real end,
               WindowList& list) {
  const int points = PresentPoints(table, window.Rows);
  if (points >= MinWindowPoints && window.Rows.First < window.Rows.Last) {
    list.Windows.push_back(window);
    return;
  }
  list.TooFew.push_back("window " + base::GeneralText(start) + " to " + base::GeneralText(end) +
                        (window.Rows.First <= window.Rows.Last
                             ? " (rows " + std::to_string(window.Rows.First) + " to " +
                                   std::to_string(window.Rows.Last) + ")"
                             : "") +
                        " holds " + std::to_string(points) + (points == 1 ? " point" : " points"));
}

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  for (std::size_t at = 0; at < line.size() && words.size() < 3;) {
    const std::size_t start = line.find_first_not_of(" \t", at);
    if (start == std::string_view::npos) break;
    const std::size_t end = std::min(line.find_first_of(" \t", start), line.size());
    words.push_back(line.substr(start, end - start));
    at = end;
  }
  return words;
}

}  // namespace

WindowList ReadTimingWindows(const std::string& fileName, const table::ObservationTable& table) {
  WindowList list;
  std::optional<IntervalForm> form;
  base::LineReader reader(fileName);
  std::string_view line;
  while (reader.Next(line)) {
    const std::vector<std::string_view> words = Words(line);
    if (words.empty()) continue;
    int firstRow = 0, lastRow = 0;
    Real a = 0, b = 0;
    const bool rows = words.size() == 3 && base::ParseInteger(words[0], firstRow) &&
                      base::ParseDecimal(words[1], a) && base::ParseInteger(words[2], lastRow);
    const bool times = !rows && words.size() == 2 && base::ParseDecimal(words[0], a) &&
                       base::ParseDecimal(words[1], b) && std::isfinite(a) && std::isfinite(b);
    if (!rows && !times) {
      ++list.Skipped;
      continue;
    }
    const IntervalForm lineForm = rows ? IntervalForm::Rows : IntervalForm::Times;
    if (!form) form = lineForm;
    if (*form != lineForm) {
      ++list.Skipped;
      continue;
    }
    if (rows) {
      if (firstRow < 1 || firstRow >= lastRow || lastRow > table.RowCount) {
        ++list.Skipped;
        continue;
      }
      TimingWindow window;
      window.Rows = {firstRow, lastRow};
      window.Centre = (table.Time[firstRow] + table.Time[lastRow]) / 2;
      AddWindow(table, window, table.Time[firstRow], table.Time[lastRow], list);
      continue;
    }
    if (a > b) std::swap(a, b);
    TimingWindow window;
    window.Rows = RowsOfTimes(table, a, b);
    window.Centre = (a + b) / 2;
    AddWindow(table, window, a, b, list);
  }
  list.Form = form.value_or(IntervalForm::Rows);
  return list;
}

WindowList WindowsAroundEphemeris(const table::ObservationTable& table,
                                  const PhaseElements& elements, Real halfWidth,
                                  std::optional<Real> secondaryPhase) {
  WindowList list;
  list.Form = IntervalForm::Times;
  if (table.RowCount < 1 || !HasPeriod(elements) || !(halfWidth > 0)) return list;
  const Real first = table.Time[1], last = table.Time[table.RowCount];
  // The cycles of the two ends, widened by one: the quadratic term bends them a little.
  const Real c1 = CycleOf(elements, first), c2 = CycleOf(elements, last);
  const long long from = static_cast<long long>(std::floor(std::min(c1, c2))) - 1;
  const long long to = static_cast<long long>(std::ceil(std::max(c1, c2))) + 1;
  const auto at = [&](Real epoch) {
    return elements.T0 + elements.P * epoch + elements.Q * epoch * epoch;
  };
  for (long long e = from; e <= to; ++e) {
    const auto add = [&](Real epoch, TimingKind kind) {
      const Real centre = at(epoch);
      if (centre < first || centre > last) return;
      TimingWindow window;
      window.Rows = RowsOfTimes(table, centre - halfWidth, centre + halfWidth);
      window.Kind = kind;
      window.Centre = centre;
      AddWindow(table, window, centre - halfWidth, centre + halfWidth, list);
    };
    add(static_cast<Real>(e), TimingKind::Primary);
    if (secondaryPhase) add(static_cast<Real>(e) + *secondaryPhase, TimingKind::Secondary);
  }
  return list;
}

}  // namespace zet::analysis
