// The bytes as the source file of "Save in separate files": its header (the lines before the
// data, up to "END") is read again and written ahead of the channel's rows. The files written
// must read back as the channel, whatever the source held.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/errors.h"
#include "fuzz_files.h"
#include "table/data_file_reader.h"
#include "table/data_file_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zet;
  static const std::string folder = zet::fuzzing::MakeScratchFolder("separate-fuzz", true);
  const std::string source = folder + "/src.dat";
  zet::fuzzing::WriteInput(source, data, size);
  table::ObservationTable table;
  table.ReserveRows(3);
  table.UseChannel(1);
  table.RowCount = 3;
  table.ChannelCount = table.ShownChannels = 1;
  for (int r = 1; r <= 3; ++r) {
    table.Time[r] = 10 + r;
    table.Channels[1].Value[r] = 5 + r;
    table.SetPresent(r, 1, true);
  }
  table.ChannelCaption = {source + "  1"};
  std::vector<std::string> written;
  try {
    written = table::WriteSeparateFiles(table, {source});
  } catch (const base::IoError&) {
    return 0;
  }
  if (written.empty()) std::abort();
  table::ObservationTable back;
  table::LoadReport report;
  table::ReadRowFile(back, written.front(), report);
  if (back.RowCount < 3) std::abort();
  return 0;
}
