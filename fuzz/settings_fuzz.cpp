// The bytes as a "zet.ini" and as a weights file: the readers must not crash, read out of
// bounds or hang; a conversion error is a fine outcome. What loadini accepted must survive a
// saveini and a second loadini.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/errors.h"
#include "table/settings_file.h"
#include "table/weights_file.h"

namespace {

const std::string& Folder() {
  static const std::string folder = [] {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "zet-settings-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    return pattern;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zet;
  const std::string file = Folder() + "/zet.ini";
  const std::string copy = Folder() + "/again.ini";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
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
