#pragma once
// The temporaries that a SIGINT, SIGTERM or SIGHUP removes before the process ends, so that a
// write cut short leaves no half file beside its target.
#include <signal.h>

namespace zet::base {

// Installs the handlers that remove the temporaries (a signal the program ignores or handles
// itself is left alone). A program that installs handlers of its own for a while calls this
// first, so that the temporaries' handlers are the ones its own give back.
void InstallTemporaryCleanup();

// Takes a slot for `name`, which must stay valid until the slot is given back; the handlers are
// installed on the first call. -1 when every slot is taken: that temporary is then removed only
// by its writer or a later write.
int RegisterTemporary(const char* name);
// The slot names `name` from now on (the object holding the name has moved).
void RetargetTemporary(int slot, const char* name);
// Gives the slot back (nothing for -1) and sets it to -1.
void UnregisterTemporary(int& slot);

// Holds SIGINT, SIGTERM and SIGHUP while it lives: a signal that comes meanwhile, on any thread,
// takes effect when the last hold ends, so that the renames of a set are never cut in between.
class SignalHold {
 public:
  SignalHold();
  ~SignalHold();
  SignalHold(const SignalHold&) = delete;
  SignalHold& operator=(const SignalHold&) = delete;

 private:
  sigset_t old_{};
};

}  // namespace zet::base
