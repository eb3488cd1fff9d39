// The bytes' lines as the night list of the periodogram's batch mode: the time span read from
// them is a number the dialog's check can take, and every message names a list line.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/periodogram_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zet::analysis;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> lines;
  for (std::size_t begin = 0; begin <= text.size();) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(begin, end - begin));
    begin = end + 1;
  }
  std::vector<std::string> messages;
  const zet::base::Real span = BatchTimeSpan(lines, messages);
  if (messages.size() > lines.size()) std::abort();
  PeriodogramFields fields;
  fields.BatchMode = true;
  const PeriodogramCheck check = CheckPeriodogramFields(fields, span, '.');
  if (check.OkEnabled && !check.Stored) std::abort();
  return 0;
}
