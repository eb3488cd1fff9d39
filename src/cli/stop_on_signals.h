#pragma once
// The stop of a long zet-batch run by a signal.
#include <signal.h>

#include <atomic>

#include "base/temporary_cleanup.h"

namespace zet::cli {

// Ctrl+C, SIGTERM or SIGHUP during a long run, once or many times: StopRequested is set, and
// the run stops where it can keep what finished (the periodograms of many files) or write
// nothing (the extremum search).
inline std::atomic<bool> StopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" inline void RequestStop(int) {
  StopRequested.store(true);
}

// The handlers are the run's own while it lasts; the temporaries' handlers, installed first,
// are the ones given back.
class StopOnSignals {
 public:
  StopOnSignals() {
    base::InstallTemporaryCleanup();
    StopRequested = false;
    struct sigaction action {};
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < 3; ++i) ::sigaction(Signals[i], &action, &old_[i]);
  }
  ~StopOnSignals() {
    for (int i = 0; i < 3; ++i) ::sigaction(Signals[i], &old_[i], nullptr);
  }
  StopOnSignals(const StopOnSignals&) = delete;
  StopOnSignals& operator=(const StopOnSignals&) = delete;

 private:
  static constexpr int Signals[3] = {SIGINT, SIGTERM, SIGHUP};
  struct sigaction old_[3]{};
};

}  // namespace zet::cli
