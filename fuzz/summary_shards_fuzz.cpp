// The bytes as the summaries of a survey's shards (split at each byte 0x01, lines at line feeds):
// the shards' check and the merge never crash, and a merge they accept holds each index once, in
// order, within the list.

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/periodogram_summary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zet::analysis;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<SummaryShard> shards;
  std::vector<std::string> lines;
  for (std::size_t begin = 0; begin <= text.size();) {
    std::size_t end = text.find('\x01', begin);
    if (end == std::string_view::npos) end = text.size();
    SummaryShard& shard = shards.emplace_back();
    shard.Name = "shard" + std::to_string(shards.size());
    const std::string_view part = text.substr(begin, end - begin);
    for (std::size_t at = 0; at <= part.size();) {
      std::size_t stop = part.find('\n', at);
      if (stop == std::string_view::npos) stop = part.size();
      shard.Lines.emplace_back(part.substr(at, stop - at));
      at = stop + 1;
    }
    lines.insert(lines.end(), shard.Lines.begin(), shard.Lines.end());
    begin = end + 1;
  }
  for (const SummaryShard& shard : shards)
    for (const std::string& line : shard.Lines)
      if (const auto list = ParseSummaryListLine(line)) {
        if (list->Shard < 1 || list->Shard > list->Shards || list->Count < 0) std::abort();
        if (SummaryListLine(*list) != line) std::abort();
      }
  std::string error;
  const auto list = CheckSummaryShards(shards, error);
  if (!list) {
    if (error.empty()) std::abort();
    return 0;
  }
  const auto merged = MergeSummaryLines(lines, error);
  if (!merged) return 0;
  long long last = 0;
  for (const std::string& line : *merged) {
    long long index = 0;
    if (std::from_chars(line.data(), line.data() + line.size(), index).ec != std::errc())
      std::abort();
    if (index <= last || index > list->Count) std::abort();
    last = index;
  }
  return 0;
}
