#pragma once
// Report lines of many rows formatted on several cores and written in row order: formatting a
// number costs far more than writing it, and rows do not depend on each other.
#include <functional>
#include <string>

#include "base/text_file.h"
#include "base/thread_pool.h"

namespace zet::reduction {

// Calls `formatRow(row, out)` for rows first..last, which appends that row's text (its lines with
// their ends) to `out`, and writes the texts to `file` in row order. `formatRow` is called from
// several threads at once, for different rows.
void WriteRowLines(base::ReplacingFile& file, int first, int last, base::Parallelism threads,
                   const std::function<void(int row, std::string& out)>& formatRow);

}  // namespace zet::reduction
