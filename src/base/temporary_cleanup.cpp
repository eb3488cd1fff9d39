#include "base/temporary_cleanup.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

namespace zet::base {
namespace {

constexpr int HandledSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The temporaries a signal must remove. A handler may only make async-signal-safe calls, so the
// names live in fixed slots that it reads without locks.
constexpr int MaxRegistered = 256;
std::atomic<const char*> Registered[MaxRegistered];
static_assert(std::atomic<const char*>::is_always_lock_free);

// The holds in force, and the signal that came during one (0: none).
std::atomic<int> Holds{0};
std::atomic<int> Pending{0};
static_assert(std::atomic<int>::is_always_lock_free);

// Async-signal-safe: the temporaries removed, then the signal raised again with its default
// action, which ends the process as it would have without us.
void RemoveTemporariesAndEnd(int signalNumber) {
  for (auto& slot : Registered)
    if (const char* name = slot.load()) ::unlink(name);
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  ::sigaction(signalNumber, &standard, nullptr);
  ::raise(signalNumber);
}

extern "C" void RemoveTemporariesAndResignal(int signalNumber) {
  // Recorded first: a hold that ends meanwhile then finds it.
  Pending.store(signalNumber);
  if (Holds.load() > 0) return;
  RemoveTemporariesAndEnd(signalNumber);
}

void InstallSignalHandlers() {
  for (int signalNumber : HandledSignals) {
    struct sigaction old {};
    if (::sigaction(signalNumber, nullptr, &old) != 0) continue;
    // An ignored signal stays ignored, and a handler of the program's own stays in charge.
    if ((old.sa_flags & SA_SIGINFO) || old.sa_handler != SIG_DFL) continue;
    struct sigaction action {};
    action.sa_handler = RemoveTemporariesAndResignal;
    sigemptyset(&action.sa_mask);
    for (int other : HandledSignals) sigaddset(&action.sa_mask, other);
    ::sigaction(signalNumber, &action, nullptr);
  }
}

}  // namespace

void InstallTemporaryCleanup() {
  static std::once_flag installed;
  std::call_once(installed, InstallSignalHandlers);
}

int RegisterTemporary(const char* name) {
  InstallTemporaryCleanup();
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

SignalHold::SignalHold() {
  // This thread takes none of them; a handler on another thread sees the count.
  sigset_t held;
  sigemptyset(&held);
  for (int signalNumber : HandledSignals) sigaddset(&held, signalNumber);
  ::pthread_sigmask(SIG_BLOCK, &held, &old_);
  Holds.fetch_add(1);
}

SignalHold::~SignalHold() {
  if (Holds.fetch_sub(1) == 1)
    if (const int signalNumber = Pending.exchange(0)) RemoveTemporariesAndEnd(signalNumber);
  // A signal sent to this thread meanwhile is delivered here.
  ::pthread_sigmask(SIG_SETMASK, &old_, nullptr);
}

}  // namespace zet::base
