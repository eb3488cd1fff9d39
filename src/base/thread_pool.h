#pragma once
// Runs independent pieces of one long computation on several cores.
#include <functional>

namespace zet::base {

// The number of cores, at least 1.
int CoreCount();

// How many threads a parallel computation may use. The front end chooses it (`--threads`, the
// window's setting) and passes it down; a computation never picks its own.
struct Parallelism {
  int Threads = 1;
};
inline Parallelism AllCores() { return {CoreCount()}; }

// Calls function(i) once for every i in 0..count-1 on up to `threads` threads (the calling
// thread among them) and returns when all calls are done. The helper threads are kept from call
// to call. Indices are handed out one at a time in increasing order, so uneven pieces balance.
// An exception from a call is rethrown here after every thread stopped; the remaining indices
// are then skipped.
void ParallelFor(int count, int threads, const std::function<void(int)>& function);

// What ParallelFor did since the last take (or the start), for the tests that check a budget:
// the threads it started (kept helpers and threads of a call's own) and the most threads one
// call ran on, the caller included. Taking it starts a new record.
struct ParallelRecord {
  int ThreadsStarted = 0;
  int WidestCall = 0;
};
ParallelRecord TakeParallelRecord();

}  // namespace zet::base
