#include "table/data_file_reader.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "base/errors.h"
#include "base/number_text.h"
#include "base/text_file.h"
#include "base/thread_pool.h"
#include "table/data_lines.h"

namespace zet::table {
namespace {

// A damaged file must not bury the message under a million lines: a few notes per file, then a
// count of the rest.
constexpr int MaxLineNotesPerFile = 5;

// Blocks of lines are cut into pieces of at least this size for the threads, several per thread:
// on a busy machine a thread that waits for its core then holds up only a small piece.
constexpr std::size_t MinPieceBytes = 1 << 16;
constexpr std::size_t PiecesPerThread = 4;

std::string Count(long long n) {
  return base::GeneralText(static_cast<Real>(n));
}

// One pass over one data file, appending rows to the table. The reader hands out blocks of
// lines; a block is read in pieces on the threads given, and the pieces go into the table in
// file order, so rows, notes and counts are those of one reading line by line.
class FileReading {
 public:
  FileReading(ObservationTable& table, const std::string& fileName, int firstColumn,
              bool tabIsBlank, LoadReport& report, base::Parallelism threads)
      : table_(table),
        fileName_(fileName),
        grammar_{firstColumn, tabIsBlank, firstColumn <= MaxChannels},
        threads_(std::max(threads.Threads, 1)),
        report_(report),
        lines_(fileName) {}

  // Reads every line; an IoError on the way leaves the rows read so far.
  void ReadLines() {
    std::string_view block;
    while (lines_.NextBlock(block))
      if (!(block.empty() ? ReadLongLine() : ReadBlock(block))) return;
  }

  // A line longer than the reader's bound, cut by it; false when the file is wide text.
  bool ReadLongLine() {
    std::string_view line;
    if (!lines_.Next(line)) return true;
    bytesSeen_ += static_cast<long long>(line.size()) + 1;
    Prepare(1);
    firstRow_[0] = table_.RowCount + 1;
    if (grammar_.StoreRows && table_.RowCount < MaxRows && table_.RowCount >= table_.RowCapacity())
      Grow(table_.RowCount + 1);
    ReadOneLine(line, lines_.Truncated(), grammar_, static_cast<int>(RowsAllowed()), firstRow_[0],
                linesRead_ == 0, Target(), runs_[0]);
    return Commit(1);
  }

  // A block of whole lines in pieces on the threads; false when the file is wide text.
  bool ReadBlock(std::string_view block) {
    const bool fileStart = linesRead_ == 0;
    bytesSeen_ += static_cast<long long>(block.size());
    const int wanted = static_cast<int>(std::min<std::size_t>(
        PiecesPerThread * threads_, std::max<std::size_t>(1, block.size() / MinPieceBytes)));
    const std::vector<std::size_t> bounds = PieceBounds(block, lines_.LineEnd(), wanted);
    const int pieces = static_cast<int>(bounds.size()) - 1;
    const int threads = pieces > 1 ? threads_ : 1;
    auto piece = [&](int k) { return block.substr(bounds[k], bounds[k + 1] - bounds[k]); };
    Prepare(pieces);
    // First how many rows each piece gives, so that every piece knows its rows and the
    // capacity left to it; then the pieces are read into their rows.
    base::ParallelFor(pieces, threads, [&](int k) {
      counts_[k] = CountRows(piece(k), lines_.LineEnd(), grammar_, fileStart && k == 0);
    });
    int rows = table_.RowCount;
    int columns = 0;
    for (int k = 0; k < pieces; ++k) {
      allowed_[k] =
          grammar_.StoreRows ? std::min(counts_[k].Rows, static_cast<int>(MaxRows - rows)) : 0;
      firstRow_[k] = rows + 1;
      rows += allowed_[k];
      if (allowed_[k] > 0) columns = std::max(columns, counts_[k].FirstRowColumns);
    }
    if (rows > table_.RowCapacity()) Grow(rows);
    // The columns of the pieces' first rows get their storage before the rows are read; a
    // value beyond them waits until the pieces are done.
    std::vector<int> made;
    for (int c = grammar_.FirstColumn; c <= std::min(columns, MaxChannels); ++c)
      if (!HasStorage(c)) made.push_back(c);
    const int madeCount = static_cast<int>(made.size());
    base::ParallelFor(madeCount, madeCount > 1 ? threads_ : 1,
                      [&](int i) { table_.UseChannel(made[i]); });
    const RowTarget target = Target();
    // One thread reads the next block meanwhile.
    base::ParallelFor(pieces + 1, threads, [&](int task) {
      if (task == 0) return lines_.ReadAhead();
      const int k = task - 1;
      ReadLineRun(piece(k), lines_.LineEnd(), grammar_, allowed_[k], firstRow_[k],
                  fileStart && k == 0, target, runs_[k]);
    });
    return Commit(pieces);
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
      const long long excess = fileLastColumn_ - std::max(MaxChannels, grammar_.FirstColumn - 1);
      report_.ColumnsLeftOut += excess;
      report_.Notes.push_back(fileName_ + ": " + Count(excess) + " columns beyond channel " +
                              Count(MaxChannels) + " were left out.");
    }
  }

  bool EndSeen() const { return endSeen_; }
  // The first line's word for each of the file's channels, when it has one word per column (the
  // time's and one per channel; a single-column file has only values); empty otherwise.
  std::vector<std::string> ChannelWords() const {
    const long long channels =
        channelPositionSeen_ ? fileLastColumn_ - grammar_.FirstColumn + 1 : 1;
    const long long columns = channelPositionSeen_ ? channels + 1 : 1;
    if (channels < 1 || static_cast<long long>(headerWords_.size()) != columns) return {};
    return {headerWords_.end() - channels, headerWords_.end()};
  }
  // A value or an "r" stood in a channel position somewhere.
  bool ChannelPositionSeen() const { return channelPositionSeen_; }
  // The file's last column, capped at the capacity (first column - 1 when it had none).
  int LastStoredColumn() const { return std::min(fileLastColumn_, MaxChannels); }

 private:
  void Prepare(int pieces) {
    if (static_cast<int>(runs_.size()) < pieces) runs_.resize(pieces);
    counts_.assign(pieces, RowCount{});
    allowed_.assign(pieces, 0);
    firstRow_.assign(pieces, 0);
  }

  long long RowsAllowed() const { return MaxRows - table_.RowCount; }

  bool HasStorage(int c) const {
    const Channel& channel = table_.Channels[c];
    return !channel.Value.empty() && channel.Value.size() >= table_.Time.size();
  }

  RowTarget Target() const {
    RowTarget target;
    target.Time = table_.Time.data();
    target.SavedTime = table_.SavedTime.data();
    for (int c = 1; c <= MaxChannels; ++c) {
      if (!HasStorage(c)) continue;
      target.Value[c] = table_.Channels[c].Value.data();
      target.Flag[c] = table_.Channels[c].PointFlag.data();
    }
    return target;
  }

  // Takes the pieces' results in file order; false when the file turned out to be wide text.
  bool Commit(int pieces) {
    for (int k = 0; k < pieces; ++k) {
      const LineRun& run = runs_[k];
      if (run.Wide) {
        report_.Notes.push_back(fileName_ +
                                ": looks like UTF-16 text (a byte-order mark or NUL bytes); data "
                                "files are 8-bit text, so nothing was read.");
        return false;
      }
      for (const LineNote& note : run.Notes) {
        if (lineNotes_ < MaxLineNotesPerFile) {
          ++lineNotes_;
          report_.Notes.push_back(fileName_ + ", line " + Count(linesRead_ + note.Line + 1) + ": " +
                                  note.Text);
        } else {
          ++moreProblems_;
        }
      }
      moreProblems_ += run.NotesNotKept;
      if (linesRead_ == 0 && !run.HeaderWords.empty()) headerWords_ = run.HeaderWords;
      linesRead_ += run.Lines;
      report_.LinesLeftOut += run.LinesLeftOut;
      rowsBeyondCapacity_ += run.RowsWithoutRoom;
      rowLines_ += run.RowLines;
      separatedLines_ += run.SeparatedLines;
      channelPositionSeen_ = channelPositionSeen_ || run.ChannelPositionSeen;
      fileLastColumn_ = std::max(fileLastColumn_, run.LastColumn);
      endSeen_ = endSeen_ || run.EndSeen;
      if (run.Rows > 0) {
        table_.ChannelCount = std::max(table_.ChannelCount, run.ReachedChannel);
        table_.RowCount = firstRow_[k] + run.Rows - 1;
      }
      // A column that had no storage: made now, its rows so far absent.
      for (const LateValue& late : run.Late) {
        Channel& channel = table_.Channels[late.Column];
        if (!HasStorage(late.Column)) table_.UseChannel(late.Column);
        channel.Value[late.Row] = late.Value;
        channel.PointFlag[late.Row] = 1;
      }
    }
    return true;
  }

  // Grows the rows once to what the file's size promises, geometrically beyond that.
  void Grow(int row) {
    long long wanted = row;
    const long long rowsSeen = row - rowsBefore_;
    if (rowsSeen > 0 && bytesSeen_ > 0) {
      double perByte = static_cast<double>(rowsSeen) / static_cast<double>(bytesSeen_);
      double rest = static_cast<double>(std::max(0LL, lines_.FileSize() - bytesSeen_));
      wanted = row + static_cast<long long>(rest * perByte * 1.02) + 1024;
    }
    wanted = std::clamp<long long>(wanted, row, MaxRows);
    table_.ReserveRows(static_cast<int>(wanted), {threads_});
  }

  ObservationTable& table_;
  const std::string& fileName_;
  const LineGrammar grammar_;
  const int threads_;
  LoadReport& report_;
  base::LineReader lines_;
  const int rowsBefore_ = table_.RowCount;

  // Per piece of a block: its row count, the rows it may keep, its first row, what it gave.
  std::vector<RowCount> counts_;
  std::vector<int> allowed_;
  std::vector<int> firstRow_;
  std::vector<LineRun> runs_;

  long long bytesSeen_ = 0;
  long long linesRead_ = 0;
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
void CountColumnsOnly(ObservationTable& table, const std::string& fileName, LoadReport& report,
                      base::Parallelism threads) {
  FileReading reading(table, fileName, MaxChannels + 1, true, report, threads);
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
    CountColumnsOnly(table, fileName, report, threads);
    return;
  }
  // Opened before anything changes: a file that cannot be opened leaves the table as it was.
  FileReading reading(table, fileName, first, true, report, threads);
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

void ReadRowFile(ObservationTable& table, const std::string& fileName, LoadReport& report,
                 base::Parallelism threads) {
  FileReading reading(table, fileName, 1, false, report, threads);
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
