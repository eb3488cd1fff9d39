#pragma once
// Reading data files into the table: the line format, the ".log" flag file, and the two readers
// behind the load commands.
#include <string>
#include <string_view>
#include <vector>

#include "table/observation_table.h"

namespace zet::table {

// What a load could not use. The commands show it after the picture is drawn; zet-batch prints it.
struct LoadReport {
  long long LinesLeftOut = 0;  // data lines not stored: beyond the row capacity, or without a time
  long long ColumnsLeftOut = 0;    // values beyond channel 52
  std::vector<std::string> Notes;  // one readable sentence per problem, naming file and line
  // What the readers of files from elsewhere took from each file (its kind, time and columns):
  // not a problem, so apart from the notes.
  std::vector<std::string> Read;

  bool Empty() const { return LinesLeftOut == 0 && ColumnsLeftOut == 0 && Notes.empty(); }
  void Add(const LoadReport& other);
  std::string Text() const;  // the notes and counts as one message, lines separated by "\n"
};

// Whether the first line of a file is UTF-16 (or UTF-32) text: a byte-order mark, or a NUL in
// every other byte. The readers read nothing of such a file and say so.
bool LooksWide(std::string_view firstLine);

// Whether a line is a data line: its first character is a digit, "+", "-", ".", "," or a blank.
bool IsDataLine(std::string_view line);

// One file as new channels after channel ShownChannels, joined to the existing rows by time
// (read, sorted and merged on up to `threads` threads). Captions, marks and the flag file
// as the format says. Throws base::IoError when the file cannot be opened or read; rows read
// before stay.
void addchanel(ObservationTable& table, const std::string& fileName, LoadReport& report,
               base::Parallelism threads);

// One file as new rows with values in channels 1, 2, ... (Add Data); no sort or merge inside.
// The lines are read on up to `threads` threads.
void ReadRowFile(ObservationTable& table, const std::string& fileName, LoadReport& report,
                 base::Parallelism threads = {});

}  // namespace zet::table
