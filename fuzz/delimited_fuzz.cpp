// Delimited tables and survey downloads from arbitrary bytes: the first byte picks the header a
// known download starts with (or none) and the options of the load; the rest is the file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/errors.h"
#include "formats/import.h"
#include "fuzz_files.h"
#include "import_check.h"

namespace {

const char* const Headers[] = {
    "",
    "JD,Magnitude,Uncertainty,Band,Validation Flag,Star Name\n",
    "oid,hjd,mjd,mag,magerr,catflags,filtercode\n",
    "HJD,UT Date,Camera,FWHM,Limit,mag,mag_err,flux(mJy),flux_err,Filter\n",
    "source_id,band,time,mag,rejected_by_photometry,rejected_by_variability\n",
    "JD;V;C1\n",
    "BJD_TDB\tflux\tflux_err\n",
    "\"t\",\"a, b\",\"c\"\n",
};

const std::string& Folder() {
  static const std::string folder = zet::fuzzing::MakeScratchFolder("delimited-fuzz", true);
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t choice = data[0];
  const std::string header = Headers[choice % (sizeof Headers / sizeof Headers[0])];
  std::string bytes = header;
  bytes.append(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string file = Folder() + ((choice & 0x80) ? "/input.tsv" : "/input.csv");
  zet::fuzzing::WriteInput(file, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());

  zet::formats::ImportRequest request;
  request.Errors = (choice & 0x10) != 0;
  if (choice & 0x20) request.BandColumn = "2";
  if (choice & 0x40) request.ObjectColumn = "1";
  zet::table::ObservationTable table;
  zet::table::LoadReport report;
  try {
    zet::formats::ReadFiles(table, {file, file}, report, request, {1});
  } catch (const zet::base::ConversionError&) {
    return 0;  // a column the options name is not there
  } catch (const zet::base::IoError&) {
    abort();  // the file exists and is readable
  }
  zet::fuzzing::CheckImportedTable(table);
  (void)report.Text();
  return 0;
}
