#include "reduction/parallel_lines.h"

#include <algorithm>
#include <vector>

#include "base/thread_pool.h"

namespace zet::reduction {

namespace {

constexpr int RowsPerBlock = 4096;
constexpr int BlocksPerRound = 32;  // bounds the text held in memory at once

}  // namespace

void WriteRowLines(base::ReplacingFile& file, int first, int last, base::Parallelism threads,
                   const std::function<void(int row, std::string& out)>& formatRow) {
  if (last < first) return;
  const long long rows = static_cast<long long>(last) - first + 1;
  const int blocks = static_cast<int>((rows + RowsPerBlock - 1) / RowsPerBlock);
  std::vector<std::string> texts(std::min(blocks, BlocksPerRound));
  for (int round = 0; round < blocks; round += BlocksPerRound) {
    const int count = std::min(BlocksPerRound, blocks - round);
    base::ParallelFor(count, threads.Threads, [&](int i) {
      std::string& out = texts[i];
      out.clear();
      const long long begin = first + static_cast<long long>(round + i) * RowsPerBlock;
      const long long end = std::min<long long>(begin + RowsPerBlock - 1, last);
      for (long long r = begin; r <= end; ++r) formatRow(static_cast<int>(r), out);
    });
    for (int i = 0; i < count; ++i) file.Write(texts[i]);
  }
}

}  // namespace zet::reduction
