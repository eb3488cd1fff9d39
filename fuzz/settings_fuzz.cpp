// The bytes as a "zet.ini" and as a weights file: the readers must not crash, read out of
// bounds or hang; a conversion error is a fine outcome. What loadini accepted must survive a
// saveini and a second loadini.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/errors.h"
#include "fuzz_files.h"
#include "table/settings_file.h"
#include "table/weights_file.h"

namespace {

const std::string& Folder() {
  static const std::string folder = zet::fuzzing::MakeScratchFolder("settings-fuzz");
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zet;
  const std::string file = Folder() + "/zet.ini";
  const std::string copy = Folder() + "/again.ini";
  zet::fuzzing::WriteInput(file, data, size);
  table::SessionSettings settings;
  bool complete = true;
  try {
    table::loadini(file, settings);
  } catch (const base::ConversionError&) {
    complete = false;
  }
  if (complete) {
    table::saveini(copy, settings);
    table::SessionSettings again;
    table::loadini(copy, again);  // a ConversionError here is a fault: the fuzzer reports it
    if (again.DeletedPointToken != settings.DeletedPointToken ||
        again.Comparison.ComparisonChannel != settings.Comparison.ComparisonChannel ||
        again.Periodogram.FrequencyCount != settings.Periodogram.FrequencyCount)
      std::abort();
  }
  table::WeightsTable weights;
  try {
    table::ReadWeightsFile(file, weights);
  } catch (const base::ConversionError&) {
  }
  if (weights.ShownChannels < 0 || weights.ShownChannels > base::MaxChannels) std::abort();
  return 0;
}
