// Before Qt starts: the window opens only where a display or a Qt platform is named.
#include "app/display_check.h"

#include <gtest/gtest.h>

namespace zet::app::testing {
namespace {

struct DisplayCase {
  const char* Display;
  const char* Wayland;
  const char* Platform;
  bool Opens;
};

TEST(NoDisplayText, OpensOnlyWhereAPlatformCanStart) {
  const DisplayCase cases[] = {
      {":0", nullptr, nullptr, true},     {nullptr, "wayland-0", nullptr, true},
      {"", "", "offscreen", true},        {nullptr, nullptr, "", true},
      {nullptr, nullptr, nullptr, false}, {"", "", nullptr, false},
      {"", nullptr, nullptr, false},      {nullptr, "", nullptr, false},
  };
  for (const DisplayCase& c : cases) {
    const std::string text = NoDisplayText(c.Display, c.Wayland, c.Platform);
    EXPECT_EQ(text.empty(), c.Opens)
        << (c.Display ? c.Display : "unset") << " / " << (c.Wayland ? c.Wayland : "unset") << " / "
        << (c.Platform ? c.Platform : "unset");
    if (!c.Opens) {
      EXPECT_EQ(text.find('\n'), std::string::npos) << "one line";
      EXPECT_NE(text.find("zet-batch"), std::string::npos) << "names the shell companion";
    }
  }
}

}  // namespace
}  // namespace zet::app::testing
