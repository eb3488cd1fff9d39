#pragma once
// The pictures of the 14 tool buttons, drawn in code.
#include <QIcon>

namespace zet::app {

enum class ToolIcon {
  Open,
  AddFigure,
  Save,
  Print,
  Captions,
  Color,
  Help,
  Rules,
  Zoom,
  Unzoom,
  Exit,
  Approximation,
  ShiftLeft,
  ShiftRight
};

QIcon DrawToolIcon(ToolIcon kind);

}  // namespace zet::app
