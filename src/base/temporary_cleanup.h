#pragma once
// The temporaries that a SIGINT, SIGTERM or SIGHUP removes before the process ends, so that a
// write cut short leaves no half file beside its target.
namespace zet::base {

// Takes a slot for `name`, which must stay valid until the slot is given back; the handlers are
// installed on the first call (a signal the program ignores or handles itself is left alone).
// -1 when every slot is taken: that temporary is then removed only by its writer or a later write.
int RegisterTemporary(const char* name);
// The slot names `name` from now on (the object holding the name has moved).
void RetargetTemporary(int slot, const char* name);
// Gives the slot back (nothing for -1) and sets it to -1.
void UnregisterTemporary(int& slot);

}  // namespace zet::base
