// Selection lists (Alt+O) from arbitrary bytes, through the text parser and through the file
// reader; both must agree, and every entry they keep must be usable.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/errors.h"
#include "fuzz_files.h"
#include "table/key_files.h"

namespace {

const std::string& ListFile() {
  static const std::string name = zet::fuzzing::MakeScratchFolder("selection-fuzz") + "/list.txt";
  return name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const table::SelectionListRead parsed = table::ParseSelectionList(text, "list.txt");
  if (parsed.Entries.size() > static_cast<std::size_t>(table::MaxSelectionEntries)) abort();
  for (const table::SelectionEntry& entry : parsed.Entries) {
    if (!std::isfinite(entry.T1) || !std::isfinite(entry.T2) || !std::isfinite(entry.A) ||
        !std::isfinite(entry.B))
      abort();
    // What Alt+S would append must be buildable from every kept entry.
    (void)table::SelectionMeasurementText(entry, entry.T1, entry.T2, entry.A, entry.B);
  }

  zet::fuzzing::WriteInput(ListFile(), data, size);
  try {
    const table::SelectionListRead read = table::ReadSelectionList(ListFile());
    if (read.Entries.size() != parsed.Entries.size()) abort();
    if (read.Message.empty() != parsed.Message.empty()) abort();
    for (std::size_t i = 0; i < read.Entries.size(); ++i)
      if (read.Entries[i].T1 != parsed.Entries[i].T1 || read.Entries[i].B != parsed.Entries[i].B)
        abort();
  } catch (const base::IoError&) {
    abort();  // the file was just written
  }
  return 0;
}
