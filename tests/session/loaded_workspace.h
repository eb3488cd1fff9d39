#pragma once
// A workspace with a data file of a temporary folder loaded as "&Open" loads it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/number_text.h"
#include "session/workspace.h"
#include "support/temp_dir.h"
#include "table/document.h"

namespace zet::session {

class LoadedWorkspaceTest : public ::testing::Test {
 protected:
  // Three cycles of a period of 0.8 with a slope and a little scatter.
  static std::string Curve(int rows = 240) {
    std::string text;
    for (int i = 0; i < rows; ++i) {
      const long double t = 2455000 + i * 0.01L;
      const long double y = 10 + 0.05L * (t - 2455000) -
                            0.3L * std::sin(6.283185307179586477L / 0.8L * (t - 2455000)) +
                            0.002L * std::sin(97.0L * i);
      text += base::FixedText(t, 0, 5) + " " + base::FixedText(y, 0, 6) + "\n";
    }
    return text;
  }
  void Load(const std::string& name = "star.dat", const std::string& text = Curve()) {
    const std::string file = dir_.Write(name, text);
    table::OpenDocument(work_.Table, work_.Document, work_.Settings, {file}, true, work_.Threads);
    work_.DataLoaded = true;
  }
  std::string Path(const std::string& name) const { return dir_ / name; }

  zet::testing::TempDir dir_;
  Workspace work_;
};

}  // namespace zet::session
