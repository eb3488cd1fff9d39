/*
 * Translates key identifiers into Windows virtual-key codes and builds a window title that ends in
 * such a code. A lookup scans a table of runs, each mapping neighbouring KeyId values to
 * neighbouring codes, so the table depends on the order in which KeyId declares its keys.
 */
#include "view/virtual_keys.h"

#include <array>

#include "base/version.h"

namespace zet::view {
namespace {

// A run of keys with consecutive codes: `count` keys from `first`, codes from `code`.
struct CodeRun {
  KeyId First;
  int Count;
  int Code;
};

// Runs longer than one key (digits, letters, numpad digits, function keys) need their KeyId values
// to be consecutive; inserting an enumerator inside such a run would shift the codes after it. A
// new entry also needs the array size raised.
constexpr std::array<CodeRun, 46> CodeTable = {{
    {KeyId::Backspace, 1, 8},
    {KeyId::Tab, 1, 9},
    {KeyId::Clear, 1, 12},
    {KeyId::Return, 1, 13},
    {KeyId::Shift, 1, 16},
    {KeyId::Control, 1, 17},
    {KeyId::Alt, 1, 18},
    {KeyId::Pause, 1, 19},
    {KeyId::CapsLock, 1, 20},
    {KeyId::Escape, 1, 27},
    {KeyId::Space, 1, 32},
    {KeyId::PageUp, 1, 33},
    {KeyId::PageDown, 1, 34},
    {KeyId::End, 1, 35},
    {KeyId::Home, 1, 36},
    {KeyId::Left, 1, 37},
    {KeyId::Up, 1, 38},
    {KeyId::Right, 1, 39},
    {KeyId::Down, 1, 40},
    {KeyId::PrintScreen, 1, 44},
    {KeyId::Insert, 1, 45},
    {KeyId::Delete, 1, 46},
    {KeyId::Digit0, 10, '0'},
    {KeyId::A, 26, 'A'},
    {KeyId::Meta, 1, 91},
    {KeyId::Menu, 1, 93},
    {KeyId::Numpad0, 10, 96},
    {KeyId::NumpadMultiply, 1, 106},
    {KeyId::NumpadAdd, 1, 107},
    {KeyId::NumpadSubtract, 1, 109},
    {KeyId::NumpadDecimal, 1, 110},
    {KeyId::NumpadDivide, 1, 111},
    {KeyId::F1, 24, 112},
    {KeyId::NumLock, 1, 144},
    {KeyId::ScrollLock, 1, 145},
    {KeyId::Semicolon, 1, 186},
    {KeyId::Equal, 1, 187},
    {KeyId::Comma, 1, 188},
    {KeyId::Minus, 1, 189},
    {KeyId::Period, 1, 190},
    {KeyId::Slash, 1, 191},
    {KeyId::Grave, 1, 192},
    {KeyId::LeftBracket, 1, 219},
    {KeyId::Backslash, 1, 220},
    {KeyId::RightBracket, 1, 221},
    {KeyId::Quote, 1, 222},
}};

}  // namespace

// Does no range check: the caller must keep the result inside a consecutive run.
KeyId KeyAfter(KeyId first, int by) {
  return static_cast<KeyId>(static_cast<int>(first) + by);
}

int VirtualKeyCode(KeyId key) {
  const int k = static_cast<int>(key);
  for (const CodeRun& run : CodeTable) {
    const int first = static_cast<int>(run.First);
    // The key two places after A gets 65 + 2 = 67, the code of C.
    if (k >= first && k < first + run.Count) return run.Code + (k - first);
  }
  // A key outside the table yields 0, which is no virtual-key code.
  return 0;
}

// Takes the numeric code, not a KeyId, and appends it directly to the unit word, whose default
// ends in a space.
std::string KeyPressTitle(const ViewState& view, const table::ObservationTable& table,
                          int virtualKeyCode) {
  return base::ProgramTitle + table.Caption(view.CursorChannel) + " " + ModeName(view.Mode) + " " +
         view.UnitWord + std::to_string(virtualKeyCode);
}

}  // namespace zet::view
