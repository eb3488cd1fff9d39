#pragma once
// The keys as toolkit-independent identifiers, their Windows virtual-key codes, and the window
// title every key press leaves behind. The app maps its toolkit's key codes to `KeyId`;
// everything after that is plain.
#include <string>

#include "table/observation_table.h"
#include "view/view_state.h"

namespace zet::view {

enum class KeyId {
  Other,  // a key without a code of its own here; its code comes from the toolkit
  Escape,
  Space,
  Left,
  Up,
  Right,
  Down,
  Home,
  End,
  Insert,
  Delete,
  Digit0,
  Digit1,
  Digit2,
  Digit3,
  Digit4,
  Digit5,
  Digit6,
  Digit7,
  Digit8,
  Digit9,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Numpad0,
  Numpad1,
  Numpad2,
  Numpad3,
  Numpad4,
  Numpad5,
  Numpad6,
  Numpad7,
  Numpad8,
  Numpad9,
  NumpadMultiply,
  NumpadAdd,
  NumpadSubtract,
  NumpadDecimal,
  NumpadDivide,
  LeftBracket,   // [
  RightBracket,  // ]
  Backslash,     // backslash
  Comma,         // ,
  Period,        // .
  // Keys the table does not use; only the title shows their codes.
  Backspace,
  Tab,
  Clear,
  Return,
  Shift,
  Control,
  Alt,
  Pause,
  CapsLock,
  PageUp,
  PageDown,
  PrintScreen,
  Meta,
  Menu,
  NumLock,
  ScrollLock,
  Semicolon,
  Equal,
  Minus,
  Slash,
  Grave,
  Quote,
  F1,
  F24 = F1 + 23,
};

// `first` moved on by `by` keys: Digit0 + 7 is Digit7, F1 + 11 is F12.
KeyId KeyAfter(KeyId first, int by);

// The Windows virtual-key code of `key` (Home 36, numpad 0 96, "[" 219, F1 112, ...); 0 for Other.
int VirtualKeyCode(KeyId key);

// The title after a key press: ProgramTitle + caption of CursorChannel + " " + ModeName +
// " " + UnitWord + the code in decimal. Without a caption list the caption is empty, which gives
// the two blanks after the version.
std::string KeyPressTitle(const ViewState& view, const table::ObservationTable& table,
                          int virtualKeyCode);

}  // namespace zet::view
