#pragma once
// Whether the window can open at all: Qt aborts the process when no platform can start, so the
// program asks first and says why in one line.
#include <string>

namespace zet::app {

// Empty when a display is named (DISPLAY or WAYLAND_DISPLAY not empty) or Qt is told which
// platform to use (QT_QPA_PLATFORM set, "offscreen" too); otherwise the line to print. Null
// pointers are unset variables.
std::string NoDisplayText(const char* display, const char* waylandDisplay, const char* qtPlatform);

}  // namespace zet::app
