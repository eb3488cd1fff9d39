#include "table/data_file_reader.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "base/decimal_text.h"
#include "base/errors.h"
#include "base/number_text.h"
#include "base/text_file.h"

namespace zet::table {
namespace {

using base::ScanNumber;
using base::ScanResult;

// A damaged file must not bury the message under a million lines: a few notes per file, then a
// count of the rest.
constexpr int MaxLineNotesPerFile = 5;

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

// One pass over one data file, appending rows to the table.
class FileReading {
 public:
  FileReading(ObservationTable& table, const std::string& fileName, int firstColumn,
              bool tabIsBlank, LoadReport& report)
      : table_(table),
        fileName_(fileName),
        firstColumn_(firstColumn),
        tabIsBlank_(tabIsBlank),
        storeRows_(firstColumn <= MaxChannels),
        report_(report),
        lines_(fileName) {}

  // Reads every line; an IoError on the way leaves the rows read so far.
  void ReadLines() {
    RefreshColumns();
    std::string_view line;
    while (lines_.Next(line)) {
      bytesSeen_ += static_cast<long long>(line.size()) + 1;
      // Wide text reads as no numbers at all; say what it is rather than "0 rows".
      if (lines_.LineNumber() == 1 && LooksWide(line)) {
        report_.Notes.push_back(fileName_ +
                                ": looks like UTF-16 text (a byte-order mark or NUL bytes); data "
                                "files are 8-bit text, so nothing was read.");
        return;
      }
      if (lines_.Truncated())
        LineNote("the line is longer than " + Count(base::LineReader::MaxLineLength) +
                 " characters; the rest of it was ignored.");
      if (!IsDataLine(line)) {
        if (line.substr(0, 3) == "END")
          endSeen_ = true;
        else if (lines_.LineNumber() == 1)
          headerWords_ = Words(line);
        continue;
      }
      ParseLine(line.data(), line.data() + line.size());
    }
  }

  // The notes that sum up the file; called once, also after a failure.
  void Finish() {
    if (rowLines_ > 0 && separatedLines_ == rowLines_)
      report_.Notes.push_back(fileName_ +
                              ": looks like a comma- or semicolon-separated file; numbers are "
                              "separated by blanks here, and \",\" is a decimal point.");
    if (moreProblems_ > 0)
      report_.Notes.push_back(fileName_ + ": " + Count(moreProblems_) +
                              " more problems in this file were not listed.");
    if (rowsBeyondCapacity_ > 0) {
      report_.LinesLeftOut += rowsBeyondCapacity_;
      report_.Notes.push_back(fileName_ + ": " + Count(rowsBeyondCapacity_) +
                              " data lines beyond the capacity of " + Count(MaxRows) +
                              " rows were left out.");
    }
    if (fileLastColumn_ > MaxChannels) {
      const long long excess = fileLastColumn_ - std::max(MaxChannels, firstColumn_ - 1);
      report_.ColumnsLeftOut += excess;
      report_.Notes.push_back(fileName_ + ": " + Count(excess) + " columns beyond channel " +
                              Count(MaxChannels) + " were left out.");
    }
  }

  bool EndSeen() const { return endSeen_; }
  // The first line's word for each of the file's channels, when it has one word per column (the
  // time's and one per channel; a single-column file has only values); empty otherwise.
  std::vector<std::string> ChannelWords() const {
    const long long channels = channelPositionSeen_ ? fileLastColumn_ - firstColumn_ + 1 : 1;
    const long long columns = channelPositionSeen_ ? channels + 1 : 1;
    if (channels < 1 || static_cast<long long>(headerWords_.size()) != columns) return {};
    return {headerWords_.end() - channels, headerWords_.end()};
  }
  // A value or an "r" stood in a channel position somewhere.
  bool ChannelPositionSeen() const { return channelPositionSeen_; }
  // The file's last column, capped at the capacity (first column - 1 when it had none).
  int LastStoredColumn() const { return std::min(fileLastColumn_, MaxChannels); }

 private:
  void LineNote(const std::string& text) {
    if (lineNotes_ < MaxLineNotesPerFile) {
      ++lineNotes_;
      report_.Notes.push_back(fileName_ + ", line " + Count(lines_.LineNumber()) + ": " + text);
    } else {
      ++moreProblems_;
    }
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
    LineNote("the reading stopped at \"" + text + "\"; " + consequence);
  }

  static bool HasPoint(const char* begin, const char* end) {
    for (const char* q = begin; q < end; ++q)
      if (*q == '.' || *q == ',') return true;
    return false;
  }

  void SkipBlanks(const char*& p, const char* end) const {
    while (p < end && (*p == ' ' || (tabIsBlank_ && *p == '\t'))) ++p;
  }

  void ParseLine(const char* p, const char* end) {
    SkipBlanks(p, end);
    if (p == end) return;
    if (*p == 'r') {
      ++report_.LinesLeftOut;
      LineNote("the line begins with \"r\" and has no time; it was left out.");
      return;
    }
    Real time = 0;
    const char* next = p;
    ScanResult scan = ScanNumber(p, end, time, next);
    if (scan == ScanResult::None) {
      ++report_.LinesLeftOut;
      StopNote(p, end, "no number could be read; the line was left out.");
      return;
    }
    if (scan == ScanResult::OutOfRange) {
      ++report_.LinesLeftOut;
      LineNote("the time is beyond the range of numbers; the line was left out.");
      return;
    }
    const char* numberStart = p;
    p = next;
    const char* numberEnd = p;
    if (p < end && *p == ':') ++p;

    int row = 0;
    if (storeRows_) {
      if (table_.RowCount >= MaxRows) {
        ++rowsBeyondCapacity_;
        return;
      }
      row = table_.RowCount + 1;
      if (row > table_.RowCapacity()) Grow(row);
      table_.RowCount = row;
      for (int k = 0; k < existingCount_; ++k) flag_[existing_[k]][row] = 0;
      time_[row] = time;
      savedTime_[row] = time;
    }

    int column = firstColumn_;
    int last = firstColumn_ - 1;
    ++rowLines_;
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
          LineNote("a number beyond the range of numbers ends the line.");
        else if (*p == ',' || *p == ';')
          separated = true;
        if (scan == ScanResult::None && (tabIsBlank_ || *p != '\t'))
          StopNote(p, end, "the rest of the line was ignored.");
        break;
      }
      // "1.5,2.5" reads as 1.5, 0.2 and 0.5 by the format's own rule; only a file full of such
      // lines says it was meant otherwise.
      if (p == numberEnd && *p == ',' && HasPoint(numberStart, numberEnd)) separated = true;
      numberStart = p;
      numberEnd = next;
      if (row != 0 && column <= MaxChannels) {
        if (value_[column] == nullptr) CreateColumn(column);
        value_[column][row] = value;
        flag_[column][row] = 1;
      }
      last = column++;
      p = next;
      // The writers put ":" right behind an edited value; the columns after it belong to the row.
      if (p < end && *p == ':') ++p;
    }
    if (separated) ++separatedLines_;
    if (last >= firstColumn_) channelPositionSeen_ = true;
    if (last > fileLastColumn_) fileLastColumn_ = last;
    if (row != 0) {
      int reached = std::min(last, MaxChannels);
      if (reached > table_.ChannelCount) table_.ChannelCount = reached;
    }
  }

  // Grows the rows once to what the file's size promises, geometrically beyond that.
  void Grow(int row) {
    long long wanted = row;
    if (rowsSeen() > 0 && bytesSeen_ > 0) {
      double perByte = static_cast<double>(rowsSeen()) / static_cast<double>(bytesSeen_);
      double rest = static_cast<double>(std::max(0LL, lines_.FileSize() - bytesSeen_));
      wanted = row + static_cast<long long>(rest * perByte * 1.02) + 1024;
    }
    wanted = std::clamp<long long>(wanted, row, MaxRows);
    table_.ReserveRows(static_cast<int>(wanted));
    RefreshColumns();
  }

  int rowsSeen() const { return table_.RowCount - rowsBefore_; }

  void CreateColumn(int column) {
    table_.UseChannel(column);
    RefreshColumns();
  }

  void RefreshColumns() {
    time_ = table_.Time.data();
    savedTime_ = table_.SavedTime.data();
    existingCount_ = 0;
    for (int c = 1; c <= MaxChannels; ++c) {
      Channel& channel = table_.Channels[c];
      if (channel.Value.empty() || channel.Value.size() < table_.Time.size()) {
        value_[c] = nullptr;
        flag_[c] = nullptr;
        continue;
      }
      value_[c] = channel.Value.data();
      flag_[c] = channel.PointFlag.data();
      existing_[existingCount_++] = c;
    }
  }

  ObservationTable& table_;
  const std::string& fileName_;
  const int firstColumn_;
  const bool tabIsBlank_;
  const bool storeRows_;
  LoadReport& report_;
  base::LineReader lines_;
  const int rowsBefore_ = table_.RowCount;

  Real* time_ = nullptr;
  Real* savedTime_ = nullptr;
  Real* value_[MaxChannels + 1] = {};
  std::uint8_t* flag_[MaxChannels + 1] = {};
  int existing_[MaxChannels] = {};
  int existingCount_ = 0;

  long long bytesSeen_ = 0;
  long long rowsBeyondCapacity_ = 0;
  int fileLastColumn_ = 0;
  bool endSeen_ = false;
  std::vector<std::string> headerWords_;
  bool channelPositionSeen_ = false;
  int lineNotes_ = 0;
  long long moreProblems_ = 0;
  long long rowLines_ = 0;        // lines that gave a time
  long long separatedLines_ = 0;  // of them, lines cut or joined by "," or ";"
};

// The ".log" companion (or the separate writer's name for it): one character per cell of rows
// firstRow..RowCount and the columns firstColumn..lastColumn, row by row. "0" clears a cell. A flag
// can only take away presence: a cell that the data left without a value must not turn into a
// measurement.
void ApplyFlagFile(ObservationTable& table, const std::string& dataFileName, int firstRow,
                   int firstColumn, int lastColumn, LoadReport& report) {
  std::string flagFileName = dataFileName + ".log";
  // "Save in separate files" names its flag file star1.log beside star1.dat.
  const std::size_t size = dataFileName.size();
  if (!base::FileCanBeRead(flagFileName) && size > 4 &&
      dataFileName.compare(size - 4, 4, ".dat") == 0)
    flagFileName = dataFileName.substr(0, size - 4) + ".log";
  if (!base::FileCanBeRead(flagFileName)) return;
  const int rows = table.RowCount - firstRow + 1;
  const int columns = lastColumn - firstColumn + 1;
  if (rows <= 0 || columns <= 0) return;
  const long long cells = static_cast<long long>(rows) * columns;
  std::string flags;
  long long fileSize = 0;
  try {
    if (!base::ReadFilePrefix(flagFileName, static_cast<std::size_t>(cells), flags, fileSize))
      return;
  } catch (const base::IoError& error) {
    report.Notes.push_back(std::string(error.what()) + "; the flags of the data were kept.");
    return;
  }
  // The single-channel writer leaves an empty flag file: nothing to say about it.
  if (fileSize == 0) return;
  const long long held = static_cast<long long>(flags.size());
  std::size_t k = 0;
  for (int c = firstColumn; c <= lastColumn; ++c) table.UseChannel(c);
  for (int r = firstRow; r <= table.RowCount && k < flags.size(); ++r) {
    for (int c = firstColumn; c <= lastColumn && k < flags.size(); ++c, ++k)
      if (flags[k] == '0') table.Channels[c].PointFlag[r] = 0;
  }
  if (fileSize < cells)
    report.Notes.push_back(flagFileName + ": holds " + Count(held) + " flags for " + Count(cells) +
                           " cells; the cells after the last flag keep the " +
                           "presence read from the data.");
  else if (fileSize > cells)
    report.Notes.push_back(flagFileName + ": holds " + Count(fileSize) + " flags for " +
                           Count(cells) + " cells; the " + Count(fileSize - cells) +
                           " flags beyond them were ignored.");
}

// Counts the columns of a file for which no channel is left; stores nothing.
void CountColumnsOnly(ObservationTable& table, const std::string& fileName, LoadReport& report) {
  FileReading reading(table, fileName, MaxChannels + 1, true, report);
  reading.ReadLines();
  reading.Finish();
}

}  // namespace

void LoadReport::Add(const LoadReport& other) {
  LinesLeftOut += other.LinesLeftOut;
  ColumnsLeftOut += other.ColumnsLeftOut;
  Notes.insert(Notes.end(), other.Notes.begin(), other.Notes.end());
  Read.insert(Read.end(), other.Read.begin(), other.Read.end());
}

std::string LoadReport::Text() const {
  std::string text;
  auto line = [&text](const std::string& s) {
    if (!text.empty()) text += "\n";
    text += s;
  };
  for (const std::string& note : Notes) line(note);
  if (LinesLeftOut > 0) line("Data lines left out: " + Count(LinesLeftOut));
  if (ColumnsLeftOut > 0) line("Columns left out: " + Count(ColumnsLeftOut));
  return text;
}

bool LooksWide(std::string_view line) {
  if (line.substr(0, 2) == "\xFF\xFE" || line.substr(0, 2) == "\xFE\xFF") return true;
  // A lone NUL only ends a value, as in any line.
  if (line.size() < 3) return false;
  bool evenNul = true, oddNul = true;
  for (std::size_t i = 0; i < line.size(); ++i) (i % 2 ? oddNul : evenNul) &= line[i] == '\0';
  return evenNul || oddNul;
}

bool IsDataLine(std::string_view line) {
  if (line.empty()) return false;
  char c = line.front();
  return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == ',' || c == ' ';
}

void addchanel(ObservationTable& table, const std::string& fileName, LoadReport& report,
               base::Parallelism threads) {
  const int first = table.ShownChannels + 1;
  if (first > MaxChannels) {
    CountColumnsOnly(table, fileName, report);
    return;
  }
  // Opened before anything changes: a file that cannot be opened leaves the table as it was.
  FileReading reading(table, fileName, first, true, report);
  const int before = table.RowCount;
  table.ShownChannels = first;
  table.ChannelCount = first;
  // The existing rows have no values of the new file; stale flags of columns used earlier must
  // not pass for them either.
  for (int c = first; c <= MaxChannels; ++c) {
    std::vector<std::uint8_t>& flags = table.Channels[c].PointFlag;
    if (c == first) table.UseChannel(c);
    if (flags.empty()) continue;
    std::fill(flags.begin() + 1,
              flags.begin() + 1 + std::min<std::size_t>(before, flags.size() - 1), 0);
  }

  std::optional<base::IoError> failure;
  try {
    reading.ReadLines();
  } catch (const base::IoError& error) {
    failure = error;
  }
  reading.Finish();
  for (int c = 1; c <= table.ChannelCount; ++c) table.UseChannel(c);

  if (first == 1) table.ChannelCaption.clear();
  // Captions of channels past the shown ones belong to columns this file replaces. A shorter list
  // stays short: "Add Fig" empties it on purpose and keeps only the added columns' captions.
  if (table.ChannelCaption.size() > static_cast<std::size_t>(first - 1))
    table.ChannelCaption.resize(first - 1);
  const std::string caption = fileName + (reading.EndSeen() ? "  1" : "  0");
  for (int c = first; c <= table.ChannelCount; ++c) table.ChannelCaption.push_back(caption);
  const std::vector<std::string> words = reading.ChannelWords();
  if (first == 1) table.HeaderWord.clear();
  table.HeaderWord.resize(table.ChannelCount);
  for (int c = first; c <= table.ChannelCount; ++c) {
    const std::size_t k = static_cast<std::size_t>(c - first);
    table.HeaderWord[c - 1] = k < words.size() ? words[k] : std::string();
  }

  if (!failure) ApplyFlagFile(table, fileName, before + 1, first, table.ChannelCount, report);

  for (int c = first; c <= table.ChannelCount; ++c) {
    table.ChannelMark[c] = false;
    table.InvertY[c] = false;
  }
  if (first == 1) table.ChannelMark[1] = true;
  table.ShownChannels = table.ChannelCount;

  if (!reading.ChannelPositionSeen()) {
    // One number per line: the numbers are values of channel `first`, in file order, against
    // the existing rows; rows beyond them are numbered.
    const int values = table.RowCount - before;
    Channel& channel = table.Channels[first];
    for (int i = 1; i <= values; ++i) {
      channel.Value[i] = table.Time[before + i];
      channel.PointFlag[i] = 1;
    }
    if (values > before) {
      for (int r = before + 1; r <= values; ++r) {
        table.Time[r] = r;
        table.SavedTime[r] = r;
      }
      table.RowCount = values;
    } else {
      table.RowCount = before;
    }
  }

  int cursorRow = 1;
  SortByTime(table, cursorRow, threads);
  MergeEqualTimes(table);
  if (failure) throw *failure;
}

void ReadRowFile(ObservationTable& table, const std::string& fileName, LoadReport& report) {
  FileReading reading(table, fileName, 1, false, report);
  const int before = table.RowCount;
  std::optional<base::IoError> failure;
  try {
    reading.ReadLines();
  } catch (const base::IoError& error) {
    failure = error;
  }
  reading.Finish();

  if (!reading.ChannelPositionSeen() && table.RowCount > before) {
    table.ChannelCount = std::max(table.ChannelCount, 1);
    table.UseChannel(1);
    Channel& channel = table.Channels[1];
    for (int r = before + 1; r <= table.RowCount; ++r) {
      channel.Value[r] = table.Time[r];
      channel.PointFlag[r] = 1;
    }
  }
  for (int c = 1; c <= table.ChannelCount; ++c) table.UseChannel(c);
  // The flag file follows the file's own columns, as the writers lay it out.
  if (!failure) {
    int lastColumn = reading.ChannelPositionSeen() ? reading.LastStoredColumn() : 1;
    ApplyFlagFile(table, fileName, before + 1, 1, lastColumn, report);
  }
  table.ShownChannels = table.ChannelCount;
  if (failure) throw *failure;
}

}  // namespace zet::table
