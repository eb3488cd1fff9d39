#include "analysis/frequency_grid.h"

#include <atomic>

namespace zet::analysis {

bool RunPieces(int pieces, base::Parallelism parallelism, const GridProgress& progress,
               const std::function<void(int)>& piece) {
  std::atomic<bool> stop{progress && !progress(0, pieces)};
  std::atomic<int> done{0};
  base::ParallelFor(pieces, parallelism.Threads, [&](int i) {
    if (stop.load(std::memory_order_relaxed)) return;
    piece(i);
    if (progress && !progress(++done, pieces)) stop = true;
  });
  return !stop;
}

}  // namespace zet::analysis
