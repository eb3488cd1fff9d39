#include "base/temporary_cleanup.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

namespace zet::base {
namespace {

// The temporaries a signal must remove. A handler may only make async-signal-safe calls, so the
// names live in fixed slots that it reads without locks.
constexpr int MaxRegistered = 256;
std::atomic<const char*> Registered[MaxRegistered];
static_assert(std::atomic<const char*>::is_always_lock_free);

extern "C" void RemoveTemporariesAndResignal(int signalNumber) {
  for (auto& slot : Registered)
    if (const char* name = slot.load()) ::unlink(name);
  // The handler was reset on entry (SA_RESETHAND): the signal, raised again, ends the process as
  // it would have without us.
  ::raise(signalNumber);
}

void InstallSignalHandlers() {
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction old {};
    if (::sigaction(signalNumber, nullptr, &old) != 0) continue;
    // An ignored signal stays ignored, and a handler of the program's own stays in charge.
    if ((old.sa_flags & SA_SIGINFO) || old.sa_handler != SIG_DFL) continue;
    struct sigaction action {};
    action.sa_handler = RemoveTemporariesAndResignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    ::sigaction(signalNumber, &action, nullptr);
  }
}

}  // namespace

int RegisterTemporary(const char* name) {
  static std::once_flag installed;
  std::call_once(installed, InstallSignalHandlers);
  for (int i = 0; i < MaxRegistered; ++i) {
    const char* expected = nullptr;
    if (Registered[i].compare_exchange_strong(expected, name)) return i;
  }
  return -1;  // beyond the slots: still removed on failure, and by the next write
}

void RetargetTemporary(int slot, const char* name) {
  if (slot >= 0) Registered[slot].store(name);
}

void UnregisterTemporary(int& slot) {
  if (slot >= 0) Registered[slot].store(nullptr);
  slot = -1;
}

}  // namespace zet::base
