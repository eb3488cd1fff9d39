#include "table/data_lines.h"

#include <algorithm>
#include <cstring>

#include "base/decimal_text.h"
#include "base/line_reader.h"
#include "base/number_text.h"
#include "table/data_file_reader.h"

namespace zet::table {
namespace {

using base::ScanNumber;
using base::ScanResult;

// A file shows this many line notes; a run need not keep more.
constexpr std::size_t KeptNotes = 5;

std::string Count(long long n) {
  return base::GeneralText(static_cast<Real>(n));
}

// The words of a header line, separated by blanks and tabs; a UTF-8 byte-order mark before the
// first is not part of it.
std::vector<std::string> Words(std::string_view line) {
  if (line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) words.emplace_back(line.substr(start, i - start));
  }
  return words;
}

bool HasPoint(const char* begin, const char* end) {
  for (const char* q = begin; q < end; ++q)
    if (*q == '.' || *q == ',') return true;
  return false;
}

class RunReading {
 public:
  RunReading(const LineGrammar& grammar, int rowsAllowed, int firstRow, const RowTarget& target,
             LineRun& run)
      : grammar_(grammar),
        rowsAllowed_(rowsAllowed),
        firstRow_(firstRow),
        target_(target),
        run_(run) {
    for (int c = 1; c <= MaxChannels; ++c)
      if (target.Flag[c]) flagged_[flaggedCount_++] = target.Flag[c];
  }

  void Line(std::string_view line, bool truncated, bool firstOfFile) {
    ++run_.Lines;
    // Wide text reads as no numbers at all; the file says what it is rather than "0 rows".
    if (firstOfFile && LooksWide(line)) {
      run_.Wide = true;
      return;
    }
    if (truncated)
      Note("the line is longer than " + Count(base::LineReader::MaxLineLength) +
           " characters; the rest of it was ignored.");
    if (!IsDataLine(line)) {
      if (line.substr(0, 3) == "END")
        run_.EndSeen = true;
      else if (firstOfFile)
        run_.HeaderWords = Words(line);
      return;
    }
    Parse(line.data(), line.data() + line.size());
  }

 private:
  void Note(std::string text) {
    if (run_.Notes.size() < KeptNotes)
      run_.Notes.push_back({run_.Lines - 1, std::move(text)});
    else
      ++run_.NotesNotKept;
  }

  // The line stops at [p, end): a note that shows where.
  void StopNote(const char* p, const char* end, const std::string& consequence) {
    constexpr std::size_t Shown = 24;
    std::string text;
    for (const char* q = p; q < end && text.size() < Shown; ++q) {
      const unsigned char c = static_cast<unsigned char>(*q);
      text += c == '\t' ? std::string("\\t") : std::string(1, c < 0x20 || c == 0x7f ? '?' : *q);
    }
    if (static_cast<std::size_t>(end - p) > Shown) text += "...";
    Note("the reading stopped at \"" + text + "\"; " + consequence);
  }

  void SkipBlanks(const char*& p, const char* end) const {
    while (p < end && (*p == ' ' || (grammar_.TabIsBlank && *p == '\t'))) ++p;
  }

  void Parse(const char* p, const char* end) {
    SkipBlanks(p, end);
    if (p == end) return;
    if (*p == 'r') {
      ++run_.LinesLeftOut;
      Note("the line begins with \"r\" and has no time; it was left out.");
      return;
    }
    Real time = 0;
    const char* next = p;
    ScanResult scan = ScanNumber(p, end, time, next);
    if (scan == ScanResult::None) {
      ++run_.LinesLeftOut;
      StopNote(p, end, "no number could be read; the line was left out.");
      return;
    }
    if (scan == ScanResult::OutOfRange) {
      ++run_.LinesLeftOut;
      Note("the time is beyond the range of numbers; the line was left out.");
      return;
    }
    const char* numberStart = p;
    p = next;
    const char* numberEnd = p;
    if (p < end && *p == ':') ++p;

    int row = 0;
    if (grammar_.StoreRows) {
      if (run_.Rows >= rowsAllowed_) {
        ++run_.RowsWithoutRoom;
        return;
      }
      row = firstRow_ + run_.Rows++;
      for (int k = 0; k < flaggedCount_; ++k) flagged_[k][row] = 0;
      target_.Time[row] = time;
      target_.SavedTime[row] = time;
    }

    const int first = grammar_.FirstColumn;
    int column = first;
    int last = first - 1;
    ++run_.RowLines;
    bool separated = false;
    for (;;) {
      SkipBlanks(p, end);
      if (p == end) break;
      if (*p == 'r') {
        last = column++;
        ++p;
        continue;
      }
      Real value;
      scan = ScanNumber(p, end, value, next);
      if (scan != ScanResult::Number) {
        if (scan == ScanResult::OutOfRange)
          Note("a number beyond the range of numbers ends the line.");
        else if (*p == ',' || *p == ';')
          separated = true;
        if (scan == ScanResult::None && (grammar_.TabIsBlank || *p != '\t'))
          StopNote(p, end, "the rest of the line was ignored.");
        break;
      }
      // "1.5,2.5" reads as 1.5, 0.2 and 0.5 by the format's own rule; only a file full of such
      // lines says it was meant otherwise.
      if (p == numberEnd && *p == ',' && HasPoint(numberStart, numberEnd)) separated = true;
      numberStart = p;
      numberEnd = next;
      if (row != 0 && column <= MaxChannels) {
        if (target_.Value[column]) {
          target_.Value[column][row] = value;
          target_.Flag[column][row] = 1;
        } else {
          run_.Late.push_back({row, column, value});
        }
      }
      last = column++;
      p = next;
      // The writers put ":" right behind an edited value; the columns after it belong to the row.
      if (p < end && *p == ':') ++p;
    }
    if (separated) ++run_.SeparatedLines;
    if (last >= first) run_.ChannelPositionSeen = true;
    run_.LastColumn = std::max(run_.LastColumn, last);
    if (row != 0) run_.ReachedChannel = std::max(run_.ReachedChannel, std::min(last, MaxChannels));
  }

  const LineGrammar& grammar_;
  const int rowsAllowed_;
  const int firstRow_;
  const RowTarget& target_;
  LineRun& run_;
  std::uint8_t* flagged_[MaxChannels] = {};
  int flaggedCount_ = 0;
};

// Whether a line of the file gives a row: a data line whose time reads.
bool GivesRow(std::string_view line, const LineGrammar& grammar) {
  if (!IsDataLine(line)) return false;
  const char* p = line.data();
  const char* end = p + line.size();
  while (p < end && (*p == ' ' || (grammar.TabIsBlank && *p == '\t'))) ++p;
  if (p == end || *p == 'r') return false;
  Real time;
  const char* next = p;
  return ScanNumber(p, end, time, next) == ScanResult::Number;
}

}  // namespace

RowCount CountRows(std::string_view block, char lineEnd, const LineGrammar& grammar,
                   bool fileStart) {
  RowCount count;
  std::string_view line;
  bool truncated = false;
  for (bool first = fileStart; base::TakeLine(block, lineEnd, line, truncated); first = false) {
    if (first && LooksWide(line)) break;
    if (!GivesRow(line, grammar)) continue;
    if (count.Rows++ == 0) {
      // The columns of the first row, read without keeping it.
      const LineGrammar counting{grammar.FirstColumn, grammar.TabIsBlank, false};
      LineRun scratch;
      RunReading(counting, 0, 0, RowTarget{}, scratch).Line(line, truncated, false);
      count.FirstRowColumns = scratch.LastColumn;
    }
  }
  return count;
}

void ReadLineRun(std::string_view block, char lineEnd, const LineGrammar& grammar, int rowsAllowed,
                 int firstRow, bool fileStart, const RowTarget& target, LineRun& run) {
  run = LineRun();
  RunReading reading(grammar, rowsAllowed, firstRow, target, run);
  std::string_view line;
  bool truncated = false;
  while (base::TakeLine(block, lineEnd, line, truncated)) {
    reading.Line(line, truncated, fileStart && run.Lines == 0);
    if (run.Wide) return;
  }
}

void ReadOneLine(std::string_view line, bool truncated, const LineGrammar& grammar, int rowsAllowed,
                 int firstRow, bool firstOfFile, const RowTarget& target, LineRun& run) {
  run = LineRun();
  RunReading(grammar, rowsAllowed, firstRow, target, run).Line(line, truncated, firstOfFile);
}

std::vector<std::size_t> PieceBounds(std::string_view block, char lineEnd, int pieces) {
  std::vector<std::size_t> bounds = {0};
  const std::size_t size = block.size();
  for (int k = 1; k < pieces; ++k) {
    const std::size_t target = std::max(bounds.back(), size * k / pieces);
    if (target == 0 || target >= size) continue;
    const void* found = std::memchr(block.data() + target - 1, lineEnd, size - target + 1);
    if (!found) break;
    const std::size_t bound = static_cast<const char*>(found) - block.data() + 1;
    if (bound > bounds.back() && bound < size) bounds.push_back(bound);
  }
  bounds.push_back(size);
  return bounds;
}

}  // namespace zet::table
