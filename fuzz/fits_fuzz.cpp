// FITS files from arbitrary bytes through cfitsio and the light-curve reader: a damaged file is
// an IoError or a missing column, never a crash or a table past its capacities.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/errors.h"
#include "formats/import.h"
#include "fuzz_files.h"
#include "import_check.h"

namespace {

const std::string& Folder() {
  static const std::string folder = zet::fuzzing::MakeScratchFolder("fits-fuzz", true);
  return folder;
}

}  // namespace

// cfitsio sizes some of its own tables from the header and checks the allocation for null: a
// refused huge request is its case to handle, not a fault of the reader.
extern "C" const char* __asan_default_options() {
  return "allocator_may_return_null=1";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string file = Folder() + "/input.fits";
  zet::fuzzing::WriteInput(file, data, size);
  for (zet::formats::FluxColumn flux :
       {zet::formats::FluxColumn::Pdcsap, zet::formats::FluxColumn::Sap}) {
    zet::formats::ImportRequest request;
    request.Flux = flux;
    request.Errors = true;
    zet::table::ObservationTable table;
    zet::table::LoadReport report;
    try {
      zet::formats::ReadFiles(table, {file, file}, report, request, {1});
    } catch (const zet::base::IoError&) {
      continue;
    } catch (const zet::base::ConversionError&) {
      continue;
    }
    zet::fuzzing::CheckImportedTable(table);
  }
  return 0;
}
