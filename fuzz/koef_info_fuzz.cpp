// The bytes as "koef.info" and, split at the first byte 0x01, "periods_corrections.info": the
// window's text of the fit is the first file, then the second when a correction is on.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "analysis/fit_report.h"
#include "analysis/fit_settings.h"
#include "fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zet;
  static const std::string folder = zet::fuzzing::MakeScratchFolder("koef-fuzz");
  const std::string report = folder + "/koef.info", corrections = folder + "/corrections.info";
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::size_t split = std::min(text.find('\x01'), text.size());
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  zet::fuzzing::WriteInput(report, bytes, split);
  zet::fuzzing::WriteInput(corrections, bytes + std::min(split + 1, size),
                           size - std::min(split + 1, size));
  analysis::FitSettings settings;
  settings.PeriodCorrection[size % 3] = size & 1;
  const std::string shown = analysis::CoefficientWindowText(report, corrections, settings);
  if (shown.substr(0, split) != text.substr(0, split)) std::abort();
  const std::string_view rest = split < size ? text.substr(split + 1) : std::string_view();
  if (shown.size() != split + ((size & 1) ? rest.size() : 0)) std::abort();
  return 0;
}
