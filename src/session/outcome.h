#pragma once
// What an operation did, for the front end to present: the window redraws from `Changed`, shows
// the messages and refusals; zet-batch prints them and the files written and sets its exit code.
#include <string>
#include <vector>

namespace zet::session {

// What an operation changed, as bits: the window's epilogue derives its redraws from them.
enum Change : unsigned {
  Nothing = 0,
  Cursor = 1u << 0,    // the cursor moved: the cursor and the status line are drawn again
  View = 1u << 1,      // what is shown changed (a switch, an overlay): the picture is drawn again
  Data = 1u << 2,      // the table changed: rescaled and drawn again, the title follows
  Channels = 1u << 3,  // the count of channels changed: the channel spinner follows
  Settings = 1u << 4,  // the settings records changed
  // The selection rectangle: placed from its bounds on the fresh picture and drawn over it.
  Selection = 1u << 5,
};

struct Outcome {
  unsigned Changed = Nothing;
  // What the user is told: the window shows each in a message box, zet-batch prints them on
  // standard output.
  std::vector<std::string> Messages;
  // Load notes and warnings: a message after drawing in the window, standard error in the shell.
  std::vector<std::string> Notes;
  std::vector<std::string> FilesWritten;
  // Set when the operation refused and changed nothing; the shell exits 1 with it.
  std::string Refusal;
  // The caption of the window's message boxes for this outcome.
  std::string Caption = "ZET";

  bool Refused() const { return !Refusal.empty(); }
  void Add(unsigned change) { Changed |= change; }
  static Outcome Refuse(std::string reason) {
    Outcome outcome;
    outcome.Refusal = std::move(reason);
    return outcome;
  }
};

}  // namespace zet::session
