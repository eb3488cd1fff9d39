#pragma once
// The switch the Polynomial and the periodogram dialogs both show.

namespace zet::app {

// "for all channels" as both fit dialogs show it: one state, so checking it in one shows it
// checked in the other, also when that dialog was cancelled.
struct SharedSwitches {
  bool AllChannels = false;
};

}  // namespace zet::app
