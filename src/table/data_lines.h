#pragma once
// The lines of a data file, a run at a time: how many rows a run gives, then its rows read into
// the table at the rows given to it and the rest of what it gives kept aside, so that the runs of
// one file can be read on several threads and taken in file order.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/real.h"

namespace zet::table {

using base::MaxChannels;
using base::Real;

// A note about one line of the run, its line counted from the run's first.
struct LineNote {
  long long Line = 0;
  std::string Text;  // without the file and line
};

// Where a run's rows go: the table's columns, indexed by row; a column without storage is null.
struct RowTarget {
  Real* Time = nullptr;
  Real* SavedTime = nullptr;
  std::array<Real*, MaxChannels + 1> Value{};
  std::array<std::uint8_t*, MaxChannels + 1> Flag{};
};

// A value for a column that had no storage when the run was read.
struct LateValue {
  int Row = 0;
  int Column = 0;
  Real Value = 0;
};

// What a run of lines gives besides its rows: everything that the file's notes and channels are
// made of.
struct LineRun {
  long long Lines = 0;
  int Rows = 0;                 // rows stored
  std::vector<LateValue> Late;  // in file order
  int RowsWithoutRoom = 0;      // lines with a time beyond the rows allowed
  long long LinesLeftOut = 0;
  std::vector<LineNote> Notes;   // the first ones of the run
  long long NotesNotKept = 0;    // the rest
  long long RowLines = 0;        // lines that gave a time
  long long SeparatedLines = 0;  // of them, lines cut or joined by "," or ";"
  bool ChannelPositionSeen = false;
  int LastColumn = 0;      // the last column any line reached
  int ReachedChannel = 0;  // the last stored column of a stored row, capped at the capacity
  bool EndSeen = false;
  bool Wide = false;  // the file's first line is wide text: nothing after it is read
  std::vector<std::string> HeaderWords;  // from the file's first line, when it is in the run
};

// How a file's lines read: the first column they fill, whether a tab separates as a blank does,
// whether rows are kept at all.
struct LineGrammar {
  int FirstColumn = 1;
  bool TabIsBlank = true;
  bool StoreRows = true;
};

// How many lines of `block` (LineReader::NextBlock's, lines ending with `lineEnd`) give a row,
// and the last column of the first of them (0 when none does); `fileStart` when the block begins
// the file.
struct RowCount {
  int Rows = 0;
  int FirstRowColumns = 0;
};
RowCount CountRows(std::string_view block, char lineEnd, const LineGrammar& grammar,
                   bool fileStart);

// Reads the lines of `block` into `target` as rows firstRow, firstRow + 1, ..., at most
// `rowsAllowed` of them, and the rest of what they give into `run`. Every row clears the flags
// of the target's columns before its values set theirs.
void ReadLineRun(std::string_view block, char lineEnd, const LineGrammar& grammar, int rowsAllowed,
                 int firstRow, bool fileStart, const RowTarget& target, LineRun& run);

// Reads one line the same way; `truncated` when the reader cut it.
void ReadOneLine(std::string_view line, bool truncated, const LineGrammar& grammar, int rowsAllowed,
                 int firstRow, bool firstOfFile, const RowTarget& target, LineRun& run);

// Where a block of lines is cut into at most `pieces` runs: offsets just after line ends, from 0
// to the block's size, increasing.
std::vector<std::size_t> PieceBounds(std::string_view block, char lineEnd, int pieces);

}  // namespace zet::table
