// Data files and their ".log" companions from arbitrary bytes: the input up to the first 0xFF
// byte is the data file, the rest (when there is a 0xFF) its flag file. What was read is then
// written, read and written again: after one round the writer's text must read back to itself,
// so reader and writer agree on every number form the writer produces.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/errors.h"
#include "base/text_file.h"
#include "fuzz_files.h"
#include "table/data_file_reader.h"
#include "table/data_file_writer.h"

namespace {

const std::string& Folder() {
  // In memory where there is such a folder: every round trip syncs nine files.
  static const std::string folder = zet::fuzzing::MakeScratchFolder("data-fuzz", true);
  return folder;
}

void Check(const zet::table::ObservationTable& table, bool sorted) {
  using zet::base::MaxChannels;
  using zet::base::MaxRows;
  if (table.RowCount < 0 || table.RowCount > MaxRows) abort();
  if (table.ChannelCount < 0 || table.ChannelCount > MaxChannels) abort();
  if (table.ShownChannels != table.ChannelCount) abort();
  if (table.RowCount == 0) return;
  if (static_cast<int>(table.Time.size()) <= table.RowCount) abort();
  for (int c = 1; c <= table.ChannelCount; ++c)
    if (static_cast<int>(table.Channels[c].PointFlag.size()) <= table.RowCount) abort();
  if (sorted)
    for (int r = 2; r <= table.RowCount; ++r)
      if (table.Time[r - 1] > table.Time[r]) abort();
}

std::string Bytes(const std::string& name) {
  return zet::base::ReadFileText(name, 1 << 26);
}

// Writes the table as "&Save Data As" does and reads the file back into `table`.
std::string WriteAndRead(zet::table::ObservationTable& table, const std::string& name) {
  const std::string written = zet::table::WriteTable(table, name, zet::table::WriteRequest{});
  table = zet::table::ObservationTable();
  zet::table::LoadReport report;
  zet::table::addchanel(table, written, report, zet::base::AllCores());
  Check(table, true);
  return written;
}

void RoundTrip(const std::string& dataFile) {
  zet::table::ObservationTable table;
  zet::table::LoadReport report;
  zet::table::addchanel(table, dataFile, report, zet::base::AllCores());
  // The first round rounds the numbers to the written decimals; from then on the text is fixed
  // wherever every line has a time of its own (rows of equal times trade values on each read, as
  // the merge of equal times has them do).
  WriteAndRead(table, Folder() + "/first.dat");
  const std::string second = WriteAndRead(table, Folder() + "/second.dat");
  const std::string text = Bytes(second);
  bool ownTimes = table.RowCount == std::count(text.begin(), text.end(), '\n');
  for (int r = 2; r <= table.RowCount && ownTimes; ++r)
    ownTimes = table.Time[r - 1] < table.Time[r];
  const std::string third = WriteAndRead(table, Folder() + "/third.dat");
  if (ownTimes && (text != Bytes(third) || Bytes(second + ".log") != Bytes(third + ".log")))
    abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string dataFile = Folder() + "/input.dat";
  const std::string flagFile = dataFile + ".log";
  std::size_t split = 0;
  while (split < size && data[split] != 0xFF) ++split;
  zet::fuzzing::WriteInput(dataFile, data, split);
  if (split < size)
    zet::fuzzing::WriteInput(flagFile, data + split + 1, size - split - 1);
  else
    unlink(flagFile.c_str());

  zet::table::ObservationTable table;
  zet::table::LoadReport report;
  try {
    zet::table::addchanel(table, dataFile, report, zet::base::AllCores());
    Check(table, true);
    zet::table::addchanel(table, dataFile, report, zet::base::AllCores());
    Check(table, true);
    zet::table::ReadRowFile(table, dataFile, report);
    Check(table, false);
    RoundTrip(dataFile);
  } catch (const zet::base::IoError&) {
    abort();  // the files exist and are readable, the folder writable
  }
  (void)report.Text();
  return 0;
}
