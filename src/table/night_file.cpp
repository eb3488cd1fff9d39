/*
 * Loads one night's time and value pairs into channel 1 of an emptied table, and takes the night's
 * file stem from a line of the night list. ReadNight skips blank lines, passes the others through
 * TwoNumbers, and sorts the failures into listed notes and plain counts that end up in the
 * caller's report.
 */
#include "table/night_file.h"

#include "base/decimal_text.h"
#include "base/number_text.h"
#include "base/text_file.h"

namespace zet::table {
namespace {

// As in the data files: a damaged night must not bury the message under a million lines.
constexpr int MaxNotesPerNight = 5;

std::string Count(long long n) {
  return base::GeneralText(static_cast<Real>(n));
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

// The first two numbers of a line; false when the line does not begin with two.
bool TwoNumbers(std::string_view line, Real& time, Real& value) {
  const char* p = line.data();
  const char* end = p + line.size();
  Real* target[2] = {&time, &value};
  for (Real* number : target) {
    while (p < end && IsBlank(*p)) ++p;
    const char* next = nullptr;
    // Text after the second number is not looked at, so "12.5 8.1 x" still gives 12.5 and 8.1.
    if (base::ScanNumber(p, end, *number, next) != base::ScanResult::Number) return false;
    p = next;
  }
  return true;
}

}  // namespace

void ReadNight(const std::string& fileName, ObservationTable& table, LoadReport& report) {
  // The reader is built before the reset, so an exception from its constructor leaves the table as
  // it was.
  base::LineReader reader(fileName);
  ResetTable(table);
  table.ChannelCount = table.ShownChannels = 1;
  int notes = 0;
  long long unlisted = 0, beyondCapacity = 0;
  auto note = [&](const std::string& text) {
    // The total grows even when the note is not listed: eight bad lines give five notes and one
    // closing note about 3 more.
    ++report.LinesLeftOut;
    if (notes == MaxNotesPerNight) {
      ++unlisted;
      return;
    }
    ++notes;
    report.Notes.push_back(fileName + ", line " + Count(reader.LineNumber()) + ": " + text);
  };
  std::string_view line;
  while (reader.Next(line)) {
    if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
    Real time = 0, value = 0;
    if (!TwoNumbers(line, time, value)) {
      std::string shown(line.substr(0, 40));
      if (line.size() > 40) shown += "...";
      note("\"" + shown + "\" is not a time and a value; the line was left out.");
      continue;
    }
    // Tested after the parse, so damaged lines past the capacity are still reported as damaged.
    if (table.RowCount >= base::MaxRows) {
      ++beyondCapacity;
      continue;
    }
    const int row = table.RowCount + 1;
    // Time must grow first, because UseChannel gives the column the length of Time.
    table.ReserveRows(row);
    table.UseChannel(1);  // an empty table has no column to grow
    table.Time[row] = time;
    table.Channels[1].Value[row] = value;
    table.Channels[1].PointFlag[row] = 1;
    table.RowCount = row;
  }
  if (unlisted > 0)
    report.Notes.push_back(fileName + ": " + Count(unlisted) +
                           " more lines that are not a time and a value were left out.");
  if (beyondCapacity > 0) {
    // These lines bypassed the note function, so they enter the total here.
    report.LinesLeftOut += beyondCapacity;
    report.Notes.push_back(fileName + ": " + Count(beyondCapacity) +
                           " lines beyond the capacity of " + Count(base::MaxRows) +
                           " rows were left out.");
  }
}

std::string NightStem(std::string_view listLine) {
  const std::size_t begin = listLine.find_first_not_of(" \t");
  if (begin == std::string_view::npos) return std::string();
  const std::size_t end = listLine.find_first_of(" \t", begin);
  return std::string(listLine.substr(begin, end == std::string_view::npos ? end : end - begin));
}

}  // namespace zet::table
