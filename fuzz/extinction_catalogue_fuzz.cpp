// The bytes as the extinction's catalogue of comparison stars: a count, then a magnitude and a
// colour index per line. The reader gives what the lines held or throws its two errors.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "astro/extinction.h"
#include "base/errors.h"
#include "fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string folder = zet::fuzzing::MakeScratchFolder("extinction-fuzz");
  const std::string file = folder + "/catalogue.txt";
  zet::fuzzing::WriteInput(file, data, size);
  try {
    const auto stars = zet::astro::ReadExtinctionCatalogue(file);
    // One line per star after the count line.
    if (stars.size() > size / 2 + 1) std::abort();
  } catch (const zet::base::IoError&) {
  } catch (const zet::base::ConversionError&) {
  }
  return 0;
}
