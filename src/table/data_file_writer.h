#pragma once
// Writing the table back as text: the data file with its ".log" flag file and ".lov" mark file,
// the cursor channel alone, or one file per channel. The app shows the save dialog and passes
// the chosen name.
#include <set>
#include <string>
#include <vector>

#include "base/line_reader.h"
#include "table/observation_table.h"

namespace zet::table {

struct WriteRequest {
  int SaveFirstRow = 1;
  int SaveLastRow = MaxRows;  // lowered to RowCount
  bool SaveCurrentChannelOnly = false;
  int CursorChannel = 1;
  std::string DeletedPointToken = "r";  // what an absent cell is written as
  // The files the document was read from: none of them is replaced unless it is exactly the
  // chosen name.
  std::vector<std::string> LoadedFiles;
  // The threads that format and write the rows, the one that writes among them.
  base::Parallelism Threads;
  // zet-batch's "-o": the chosen name by NameWithExtension, not DataFileNameOf.
  bool ExtensionOnlyWhenNone = false;
};

// The files a data file brings along when it is loaded: its ".log" flag file (or the separate
// writer's STEM.log) and its ".lov" mark file.
std::vector<std::string> CompanionsOf(const std::string& dataFile);

// The one check of every writer, before anything is written: throws base::IoError when `target`
// is, by identity (device and inode, links followed), one of `loadedFiles` or one of their
// companions. A name the user did not type (a companion, an appended ".dat", a derived name) and
// a name that reaches a loaded file through a link must not overwrite them. `chosen`, when not
// empty, is the name the user chose for a table: a loaded file of exactly that name, with its
// companions, may be replaced.
void RefuseLoadedFile(const std::string& target, const std::vector<std::string>& loadedFiles,
                      const std::string& chosen = {});

// The same check with the loaded files' identities taken once, for runs that check many outputs
// against many inputs.
class LoadedIdentities {
 public:
  explicit LoadedIdentities(const std::vector<std::string>& loadedFiles,
                            const std::string& chosen = {});
  void Refuse(const std::string& target) const;  // throws base::IoError

 private:
  std::set<base::FileIdentity> files_;
};

// The chosen name as it is when its last part has an extension (a "." after its first
// character), otherwise with `extension` appended.
std::string NameWithExtension(const std::string& chosenName, const std::string& extension);
// The chosen name with ".dat" appended unless it ends in "dat" or "DAT".
std::string DataFileNameOf(const std::string& chosenName);

// Writes rows SaveFirstRow..SaveLastRow to D, D.log and D.lov (D = DataFileNameOf(chosenName))
// and returns D. Every target is checked before anything is written (a loaded file other than
// the chosen name itself is refused). Equal times are merged first, and that stays in the table;
// the row range follows the merge. The three files replace their predecessors together, only
// once all three are written: a failure throws base::IoError and leaves the old files as they
// were. Error pairs are written interleaved and paired again afterwards, also when the write
// fails.
std::string WriteTable(ObservationTable& table, const std::string& chosenName,
                       const WriteRequest& request);

// The name of channel c's separate file: the caption's file name up to its first ".", then the
// number (c for fewer than 10 channels, else c - 1 with two digits) and ".dat".
std::string SeparateFileName(const std::string& caption, int channel, int channelCount);

// One file per channel 1..ChannelCount with its ".log" (".log" in place of ".dat"); returns the
// names written, data file then flag file for each channel. While error pairs are on, a pair's
// file holds the value and its error, interleaved as the table file has them. The names come
// from the captions, not from the user, so a name that is one of `loadedFiles` refuses the whole
// write. Every header is read and every target checked before anything is written, and the files
// replace their predecessors together; a failure throws base::IoError and leaves the old files.
std::vector<std::string> WriteSeparateFiles(const ObservationTable& table,
                                            const std::vector<std::string>& loadedFiles);

}  // namespace zet::table
