#include "formats/imported_table.h"

#include <algorithm>

#include "table/time_scale.h"

namespace zet::formats {

using table::MaxChannels;
using table::MaxRows;

namespace {

// What the report says of every imported file.
void Report(const ImportedTable& imported, int taken, const std::string& fileName,
            table::LoadReport& report) {
  std::string said = fileName + ": " + imported.Kind + ", time from \"" + imported.TimeName +
                     "\" (" + table::TimeScaleText(imported.Times) + "), channels:";
  for (int k = 0; k < taken; ++k) said += (k == 0 ? " " : ", ") + imported.Columns[k].Name;
  if (taken == 0) said += " none";
  report.Read.push_back(said);
  for (const std::string& note : imported.Notes) report.Notes.push_back(fileName + ": " + note);
  if (imported.RowsLeftOut > 0)
    report.Notes.push_back(fileName + ": " + std::to_string(imported.RowsLeftOut) +
                           " rows without a time left out");
}

}  // namespace

void AddChannels(table::ObservationTable& table, const ImportedTable& imported,
                 const std::string& fileName, table::LoadReport& report,
                 base::Parallelism threads) {
  const int first = table.ShownChannels + 1;
  const int wanted = static_cast<int>(std::min<std::size_t>(imported.Columns.size(), MaxChannels));
  const int taken = std::max(0, std::min(wanted, MaxChannels - first + 1));
  report.ColumnsLeftOut +=
      static_cast<long long>(imported.Columns.size()) - taken + imported.ColumnsLeftOut;
  const int before = table.RowCount;
  const long long rows = static_cast<long long>(imported.Time.size());
  const int stored = taken == 0 ? 0 : static_cast<int>(std::min<long long>(rows, MaxRows - before));
  report.LinesLeftOut += imported.RowsLeftOut + (rows - stored);

  Report(imported, taken, fileName, report);
  if (taken == 0) return;

  table.ReserveRows(before + stored);
  // The existing rows have no values of this file; stale flags of columns used earlier must not
  // pass for them either.
  for (int c = first; c <= MaxChannels; ++c) {
    std::vector<std::uint8_t>& flags = table.Channels[c].PointFlag;
    if (c < first + taken) table.UseChannel(c);
    if (flags.empty()) continue;
    std::fill(flags.begin() + 1,
              flags.begin() + 1 + std::min<std::size_t>(before, flags.size() - 1), 0);
  }
  for (int i = 0; i < stored; ++i) {
    const int r = before + 1 + i;
    table.Time[r] = imported.Time[i];
    if (static_cast<std::size_t>(r) < table.SavedTime.size()) table.SavedTime[r] = imported.Time[i];
  }
  for (int k = 0; k < taken; ++k) {
    table::Channel& channel = table.Channels[first + k];
    const ImportedColumn& column = imported.Columns[k];
    for (int i = 0; i < stored; ++i) {
      channel.Value[before + 1 + i] = column.Value[i];
      channel.PointFlag[before + 1 + i] = column.Present[i];
    }
  }
  table.RowCount = before + stored;
  table.ChannelCount = first + taken - 1;
  table.ShownChannels = table.ChannelCount;
  for (int c = 1; c <= table.ChannelCount; ++c) table.UseChannel(c);

  if (first == 1) {
    table.ChannelCaption.clear();
    table.HeaderWord.clear();
    table.Times = imported.Times;
    table.Values = imported.Values;
  } else if (!(table.Times == imported.Times)) {
    report.Notes.push_back(fileName + ": its times are " + table::TimeScaleText(imported.Times) +
                           ", the table's " + table::TimeScaleText(table.Times));
  }
  table.ChannelCaption.resize(first - 1);
  table.HeaderWord.resize(first - 1);
  for (int k = 0; k < taken; ++k) {
    table.ChannelCaption.push_back(imported.Columns[k].Name);
    table.HeaderWord.push_back(imported.Columns[k].Name);
    table.ChannelMark[first + k] = false;
    table.InvertY[first + k] = false;
  }
  if (first == 1) table.ChannelMark[1] = true;

  int cursorRow = 1;
  table::SortByTime(table, cursorRow, threads);
  table::MergeEqualTimes(table);
}

void AddRows(table::ObservationTable& table, const ImportedTable& imported,
             const std::string& fileName, table::LoadReport& report) {
  const int taken = static_cast<int>(std::min<std::size_t>(imported.Columns.size(), MaxChannels));
  report.ColumnsLeftOut +=
      static_cast<long long>(imported.Columns.size()) - taken + imported.ColumnsLeftOut;
  const int before = table.RowCount;
  const long long rows = static_cast<long long>(imported.Time.size());
  const int stored = static_cast<int>(std::min<long long>(rows, MaxRows - before));
  report.LinesLeftOut += imported.RowsLeftOut + (rows - stored);
  Report(imported, taken, fileName, report);
  const bool fresh = before == 0;
  if (fresh) {
    table.Times = imported.Times;
    table.Values = imported.Values;
  } else if (!(table.Times == imported.Times)) {
    report.Notes.push_back(fileName + ": its times are " + table::TimeScaleText(imported.Times) +
                           ", the table's " + table::TimeScaleText(table.Times));
  }
  const Real shift = table.Times.Known() && imported.Times.Known()
                         ? imported.Times.Offset - table.Times.Offset
                         : Real(0);
  table.ChannelCount = std::max(table.ChannelCount, taken);
  table.ReserveRows(before + stored);
  for (int i = 0; i < stored; ++i) {
    const int r = before + 1 + i;
    table.Time[r] = imported.Time[i] + shift;
    if (static_cast<std::size_t>(r) < table.SavedTime.size()) table.SavedTime[r] = table.Time[r];
  }
  for (int c = 1; c <= MaxChannels; ++c) {
    table::Channel& channel = table.Channels[c];
    if (c <= taken) table.UseChannel(c);
    if (channel.PointFlag.empty()) continue;
    const ImportedColumn* column = c <= taken ? &imported.Columns[c - 1] : nullptr;
    for (int i = 0; i < stored; ++i) {
      channel.PointFlag[before + 1 + i] = column ? column->Present[i] : 0;
      if (column) channel.Value[before + 1 + i] = column->Value[i];
    }
  }
  table.RowCount = before + stored;
  table.ShownChannels = table.ChannelCount;
  for (int c = 1; c <= table.ChannelCount; ++c) table.UseChannel(c);
  if (fresh && table.HeaderWord.empty())
    for (int k = 0; k < taken; ++k) {
      table.ChannelCaption.push_back(imported.Columns[k].Name);
      table.HeaderWord.push_back(imported.Columns[k].Name);
    }
}

bool AppendRows(ImportedTable& into, const ImportedTable& more) {
  if (into.Columns.size() != more.Columns.size()) return false;
  for (std::size_t k = 0; k < into.Columns.size(); ++k)
    if (into.Columns[k].Name != more.Columns[k].Name) return false;
  // Times on another offset are moved to the first file's.
  const Real shift = more.Times.Offset - into.Times.Offset;
  for (Real t : more.Time) into.Time.push_back(t + shift);
  for (std::size_t k = 0; k < into.Columns.size(); ++k) {
    ImportedColumn& column = into.Columns[k];
    column.Value.insert(column.Value.end(), more.Columns[k].Value.begin(),
                        more.Columns[k].Value.end());
    column.Present.insert(column.Present.end(), more.Columns[k].Present.begin(),
                          more.Columns[k].Present.end());
  }
  into.RowsLeftOut += more.RowsLeftOut;
  into.Notes.insert(into.Notes.end(), more.Notes.begin(), more.Notes.end());
  return true;
}

}  // namespace zet::formats
