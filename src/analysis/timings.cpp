#include "analysis/timings.h"

#include <cctype>
#include <cmath>
#include <string_view>

#include "base/decimal_text.h"
#include "base/number_text.h"

namespace zet::analysis {

const char* KindName(TimingKind kind) {
  switch (kind) {
    case TimingKind::Primary:
      return "primary";
    case TimingKind::Secondary:
      return "secondary";
    case TimingKind::Maximum:
      return "maximum";
  }
  return "primary";
}

std::optional<TimingKind> ParseKind(const std::string& word) {
  std::string lower;
  for (const char c : word) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const TimingKind kind : {TimingKind::Primary, TimingKind::Secondary, TimingKind::Maximum}) {
    const std::string name = KindName(kind);
    if (lower == name || lower == name.substr(0, 1)) return kind;
  }
  if (lower == "max") return TimingKind::Maximum;
  return std::nullopt;
}

namespace {

Real EphemerisTime(const PhaseElements& elements, Real epoch) {
  return elements.T0 + elements.P * epoch + elements.Q * epoch * epoch;
}

}  // namespace

TimingKind NearestMinimumKind(const PhaseElements& elements, Real secondaryPhase, Real t) {
  const Real phase = PhaseOf(elements, t);
  const auto distance = [](Real a, Real b) {
    const Real d = std::fabs(a - b);
    return std::min(d, 1 - d);
  };
  return distance(phase, secondaryPhase) < distance(phase, 0) ? TimingKind::Secondary
                                                              : TimingKind::Primary;
}

void AssignEpoch(Timing& timing, const PhaseElements& elements, Real secondaryPhase) {
  if (!HasPeriod(elements)) return;
  const Real offset = timing.Kind == TimingKind::Secondary ? secondaryPhase : 0;
  const Real cycle = CycleOf(elements, timing.Time) - offset;
  timing.Epoch = std::nearbyint(cycle) + offset + 0.0L;
  timing.OMinusC = timing.Time - EphemerisTime(elements, timing.Epoch);
  timing.HasEpoch = true;
}

formats::ColumnTable TimingsTableOf(const std::vector<Timing>& timings,
                                    const table::TimeScale& scale) {
  formats::ColumnTable table;
  const std::string scaleText = table::TimeScaleText(scale);
  table.Columns = {{"time", "d", false, scaleText}, {"error", "d", false, ""},
                   {"kind", "", true, ""},          {"epoch", "", false, ""},
                   {"o_c", "d", false, ""},         {"method", "", true, ""},
                   {"source", "", true, ""}};
  table.Meta = {{"time_scale", scaleText}};
  for (const Timing& t : timings)
    table.Rows.push_back({base::ExactText(t.Time), base::ExactText(t.Error), KindName(t.Kind),
                          t.HasEpoch ? base::GeneralText(t.Epoch) : "nan",
                          t.HasEpoch ? base::ExactText(t.OMinusC) : "nan", t.Method, t.Source});
  return table;
}

namespace {

// Finite in double too: the timings are written and fitted in it.
bool NumberCell(const std::string& cell, Real& value) {
  return base::ParseDecimal(cell, value) && std::isfinite(static_cast<double>(value));
}

TimingList FromColumns(const formats::ColumnTable& columns, const std::string& source) {
  TimingList list;
  if (const auto scale = formats::MetaValue(columns, "time_scale"))
    list.Scale = table::ParseTimeScale(*scale);
  const int time = formats::ColumnIndex(columns, "time");
  const int error = formats::ColumnIndex(columns, "error");
  const int kind = formats::ColumnIndex(columns, "kind");
  const int epoch = formats::ColumnIndex(columns, "epoch");
  const int oc = formats::ColumnIndex(columns, "o_c");
  const int method = formats::ColumnIndex(columns, "method");
  const int from = formats::ColumnIndex(columns, "source");
  const auto cell = [](const std::vector<std::string>& row, int k) -> std::string {
    return k >= 0 && k < static_cast<int>(row.size()) ? row[k] : "";
  };
  for (const std::vector<std::string>& row : columns.Rows) {
    Timing t;
    if (!NumberCell(cell(row, time), t.Time)) {
      ++list.Skipped;
      continue;
    }
    if (!NumberCell(cell(row, error), t.Error) || t.Error < 0) t.Error = 0;
    const std::optional<TimingKind> said = ParseKind(cell(row, kind));
    t.Kind = said.value_or(TimingKind::Primary);
    t.KindKnown = said.has_value();
    t.HasEpoch = NumberCell(cell(row, epoch), t.Epoch) && NumberCell(cell(row, oc), t.OMinusC);
    t.Method = cell(row, method);
    t.Source = from >= 0 ? cell(row, from) : source;
    list.Timings.push_back(t);
  }
  return list;
}

// Plain lines: time, error and optionally a kind; "#" lines and blank lines are comments.
TimingList FromPlainLines(const std::string& text, const std::string& source) {
  TimingList list;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + at, end - at);
    at = end + 1;
    std::vector<std::string> words;
    for (std::size_t k = 0; k < line.size();) {
      const std::size_t start = line.find_first_not_of(" \t\r,;", k);
      if (start == std::string_view::npos) break;
      const std::size_t stop = std::min(line.find_first_of(" \t\r,;", start), line.size());
      words.emplace_back(line.substr(start, stop - start));
      k = stop;
    }
    if (words.empty() || words[0][0] == '#') continue;
    Timing t;
    t.Method = "list";
    t.Source = source;
    t.KindKnown = words.size() == 3;
    bool good = words.size() >= 2 && words.size() <= 3 && NumberCell(words[0], t.Time) &&
                NumberCell(words[1], t.Error) && t.Error >= 0;
    if (good && words.size() == 3) {
      const std::optional<TimingKind> kind = ParseKind(words[2]);
      good = kind.has_value();
      if (kind) t.Kind = *kind;
    }
    if (good)
      list.Timings.push_back(t);
    else
      ++list.Skipped;
  }
  return list;
}

// A plain list's first word is a number; a table's first line is a comment or its names.
bool LooksLikeTable(const std::string& text) {
  const std::size_t start = text.find_first_not_of(" \t\r\n");
  if (start == std::string::npos) return false;
  if (text[start] == '#') {
    const std::size_t end = text.find('\n', start);
    const std::string first = text.substr(start, end == std::string::npos ? end : end - start);
    return first.find("%ECSV") != std::string::npos || first.find(':') != std::string::npos;
  }
  Real value = 0;
  const std::size_t stop = text.find_first_of(" \t\r\n,;", start);
  return !base::ParseDecimal(text.substr(start, stop - start), value);
}

}  // namespace

TimingList ReadTimingsText(const std::string& text, const std::string& source) {
  if (LooksLikeTable(text))
    if (const std::optional<formats::ColumnTable> columns = formats::ReadColumnText(text);
        columns && formats::ColumnIndex(*columns, "time") >= 0)
      return FromColumns(*columns, source);
  return FromPlainLines(text, source);
}

}  // namespace zet::analysis
