#pragma once
// The window's workspace: the session's records, and beside them what only the window has (the
// drawn pictures, the dialogs' shared switch, the window's own switches, the captions). Owned by
// the MainWindow, created empty at start, changed in place by the commands, alive until exit.
#include <vector>

#include "analysis/channel_points.h"
#include "app/dialogs/shared_switches.h"
#include "base/real.h"
#include "session/workspace.h"
#include "transforms/random_table.h"
#include "view/captions.h"
#include "view/pictures_renderer.h"

namespace zet::app {

using session::WriteState;

// The switches that only the window has. The menu's check marks show them; commands decide
// from them, never from a check mark.
struct WindowSwitches {
  bool ToolsShown = true;       // "Tools"
  bool FrontPanelShown = true;  // "Front Panel"
  bool DownPanelShown = true;   // "Down Panel"
  // "Save in separate files": offered by a fresh load, taken back once the files are written.
  bool SeparateFilesOffered = false;
  bool WeightsDetermined = false;  // "&Weight Determination" ran to its end
  bool UseAllSimultaneous = true;  // "Use All Simultaneous"
  bool FixedIntervalOn = false;    // "Set interval for interpolations"
  base::Real FixedInterval = 0;    // the interval it set
  // The number of intervals of zet.ini last shown in "Change number of intervals": a read since
  // shows the new one.
  int LineIntervalsShown = 0;
};

// "&Extrema": the intervals of the point-list file and the one the dialog stands on.
struct LocalFitIntervals {
  std::vector<analysis::RowRange> Intervals;
  int Current = -1;  // CurrentInterval
};

struct Workspace : session::Workspace {
  // The window has no thread setting: its computations use every core.
  Workspace() {
    Threads = base::AllCores();
    View.Threads = Threads;
  }

  view::PictureBuffers Buffers;  // the plot picture and its copy without the cursor
  SharedSwitches DialogSwitches;
  WindowSwitches Switches;
  view::Captions Captions;
  LocalFitIntervals LocalFitList;
  // One generator for the run: every run of the program draws the same tables in turn.
  transforms::RandomGenerator Random;
};

}  // namespace zet::app
