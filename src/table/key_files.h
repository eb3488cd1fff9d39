#pragma once
// The files the keys write and read: the point list (keys 9 and 0), the measurements in
// "ttt.dat" (Alt+S), the selection list (Alt+O) and the line catalogue. The written files grow
// across sessions: every record is appended, and a failed write throws base::IoError naming the
// file. Files of the current directory take the directory as an
// argument; an empty directory is the current one.
#include <string>
#include <string_view>
#include <vector>

#include "table/observation_table.h"

namespace zet::table {

// One named selection: the caption line, the header (its data line up to and including the
// third comma), the times T1, T2 and the values A, B.
struct SelectionEntry {
  std::string Caption;
  std::string Header;
  Real T1 = 0;
  Real T2 = 0;
  Real A = 0;
  Real B = 0;
};

// The state that exists only for the keys.
struct KeyOnlyState {
  std::vector<SelectionEntry> SelectionList;
  int SelectionIndex = 0;      // the entry shown now, from 0
  int MeasurementCounter = 0;  // numbers the catalogue measurements; 0 after each catalogue load
  std::vector<std::string> LineCatalogue;
  Real MouseValue = 0;  // the value under the pointer, for U
};

// Where Alt+S appends its measurements.
inline constexpr const char* SelectionMeasurementFile = "ttt.dat";

// "name" in `directory`.
std::string FileInDirectory(const std::string& directory, const std::string& name);

// Appends `text` to the file, creating it when missing; throws base::IoError.
void AppendToFile(const std::string& fileName, std::string_view text);

// Key 9: "row time " (the time 11:5), no line break; key 0: "row time" and CR LF. So 9 on one
// point and 0 on another make one line of the point list.
std::string PointListRecord(int row, Real time, bool endsLine);
void AppendPointList(const std::string& pointListPath, int row, Real time, bool endsLine);

// The numbers of a measurement line: T1, T2 (5:0), A (7:4), B cut to one decimal (4:1), B (7:4),
// separated by ", ". A and B are exchanged first when A < B.
std::string MeasurementNumbers(Real t1, Real t2, Real a, Real b);

// Alt+S with a selection list: the entry's caption line, then its header and the numbers.
std::string SelectionMeasurementText(const SelectionEntry& entry, Real t1, Real t2, Real a, Real b);
void AppendSelectionMeasurement(const std::string& directory, const SelectionEntry& entry, Real t1,
                                Real t2, Real a, Real b);  // "ttt.dat"

// Alt+S without a list, after the catalogue line was chosen: "0n) " + the line's first six
// characters + ";", then the line from its 9th character with every blank after a non-blank
// turned into a comma, ", " and the numbers. `counter` is the MeasurementCounter, already
// increased.
std::string CatalogueMeasurementText(int counter, const std::string& catalogueLine, Real t1,
                                     Real t2, Real a, Real b);
// Increases `measurementCounter` and appends the two lines to "ttt.dat".
void AppendCatalogueMeasurement(const std::string& directory, int& measurementCounter,
                                const std::string& catalogueLine, Real t1, Real t2, Real a, Real b);

// The first catalogue line containing `typed` preceded by a blank (one is put before a text that
// does not begin with it); -1 when none.
int FindCatalogueLine(const std::vector<std::string>& lines, const std::string& typed);

// All lines of a catalogue file; throws base::IoError.
std::vector<std::string> ReadLineCatalogue(const std::string& fileName);

// What a selection list gave: the entries read, and a message when the reading stopped at a
// line it could not use (the entries before it stay usable).
struct SelectionListRead {
  std::vector<SelectionEntry> Entries;
  std::string Message;
};

inline constexpr int MaxSelectionEntries = 100000;

// Pairs of lines: the caption, then "header,,,T1,T2,A,ignored,B". A numeric field that does not
// parse, a data line with too few fields, or a caption without its data line stops the reading.
SelectionListRead ParseSelectionList(std::string_view text, const std::string& fileName);
// The same from a file; throws base::IoError when it cannot be read.
SelectionListRead ReadSelectionList(const std::string& fileName);

}  // namespace zet::table
