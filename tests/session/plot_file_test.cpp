#include "session/plot_file.h"

#include <gtest/gtest.h>

#include "base/errors.h"
#include "base/text_file.h"
#include "loaded_workspace.h"
#include "view/plot_file.h"

namespace zet::session {
namespace {

class PlotFileOperationTest : public LoadedWorkspaceTest {};

TEST_F(PlotFileOperationTest, WritesTheTextUnderTheChosenNameWithDat) {
  Load();
  const Outcome outcome = SavePlotFile(work_, Path("curve.plt"));
  EXPECT_EQ(outcome.FilesWritten, std::vector<std::string>{Path("curve.plt.dat")});
  EXPECT_EQ(base::ReadFileText(Path("curve.plt.dat"), 1 << 24), view::PlotFileText(work_.Table));
  // "star" + ".dat" is the loaded file.
  EXPECT_THROW(SavePlotFile(work_, Path("star")), base::IoError);
  EXPECT_EQ(base::ReadFileText(Path("star.dat"), 1 << 24), Curve());
}

}  // namespace
}  // namespace zet::session
