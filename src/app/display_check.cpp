#include "app/display_check.h"

namespace zet::app {

namespace {

bool Named(const char* value) {
  return value != nullptr && *value != '\0';
}

}  // namespace

std::string NoDisplayText(const char* display, const char* waylandDisplay, const char* qtPlatform) {
  if (Named(display) || Named(waylandDisplay) || qtPlatform != nullptr) return std::string();
  return "zet: no display (DISPLAY and WAYLAND_DISPLAY are empty), so the window cannot open; "
         "zet-batch runs the same computations without one.";
}

}  // namespace zet::app
