#include "view/virtual_keys.h"

#include "base/version.h"

namespace zet::view {

int VirtualKeyCode(KeyId key) {
  const int k = static_cast<int>(key);
  if (key >= KeyId::Digit0 && key <= KeyId::Digit9)
    return '0' + (k - static_cast<int>(KeyId::Digit0));
  if (key >= KeyId::A && key <= KeyId::Z) return 'A' + (k - static_cast<int>(KeyId::A));
  if (key >= KeyId::Numpad0 && key <= KeyId::Numpad9)
    return 96 + (k - static_cast<int>(KeyId::Numpad0));
  switch (key) {
    case KeyId::Escape:
      return 27;
    case KeyId::Space:
      return 32;
    case KeyId::End:
      return 35;
    case KeyId::Home:
      return 36;
    case KeyId::Left:
      return 37;
    case KeyId::Up:
      return 38;
    case KeyId::Right:
      return 39;
    case KeyId::Down:
      return 40;
    case KeyId::Insert:
      return 45;
    case KeyId::Delete:
      return 46;
    case KeyId::NumpadMultiply:
      return 106;
    case KeyId::NumpadAdd:
      return 107;
    case KeyId::NumpadSubtract:
      return 109;
    case KeyId::NumpadDecimal:
      return 110;
    case KeyId::NumpadDivide:
      return 111;
    case KeyId::Comma:
      return 188;
    case KeyId::Period:
      return 190;
    case KeyId::LeftBracket:
      return 219;
    case KeyId::Backslash:
      return 220;
    case KeyId::RightBracket:
      return 221;
    default:
      return 0;
  }
}

std::string KeyPressTitle(const ViewState& view, const table::ObservationTable& table,
                          int virtualKeyCode) {
  return base::ProgramTitle + table.Caption(view.CursorChannel) + " " + ModeName(view.Mode) + " " +
         view.UnitWord + std::to_string(virtualKeyCode);
}

}  // namespace zet::view
