#pragma once
// The commands that refine periods and time extrema: "period correction" of the Period menu,
// "&Extrema" with its dialog "Choose best local fit", and "search extremum" of the View menu.
#include <string>
#include <vector>

#include "analysis/channel_points.h"
#include "analysis/extrema.h"
#include "app/approximation_commands.h"
#include "app/command_context.h"
#include "view/channel_renderer.h"

namespace zet::app {

class ExtremaCommands {
 public:
  ExtremaCommands(CommandContext& context, ApproximationCommands& approximation)
      : context_(context), work_(context.Work()), approximation_(approximation) {}

  // "period correction": the dialog, then period 1 refined on channel 1 and the result shown.
  void PeriodCorrection();
  // "search extremum": the automatic search through the long-task runner; its four files in the
  // working directory.
  void SearchExtremum();
  // "&Extrema": the intervals of the point-list file and the dialog "Choose best local fit".
  void Extrema();
  // "Ephemeris fit": timings files chosen, a linear or quadratic ephemeris fitted to them, its
  // report shown, and on the user's word its elements taken as the light elements.
  void EphemerisFit();
  // "O-C diagram": the diagram of the timings files chosen in its window, which saves it at the
  // size of "Size of the pictures" and prints it.
  void OcDiagram();
  // The mark of the timed extremum while the dialog is open.
  void AddExtremumMark(view::ChannelOverlays& overlays) const;

 private:
  // The dialog's buttons.
  void Step(int by);
  void Refit();
  void ForAll();
  void Finish();
  // The dialog's choice, with the light elements its fields give.
  analysis::LocalFitRequest Request();
  // The local fits of the current interval with the dialog's choice.
  void ChooseOnCurrent();

  // The timings and the fit of the diagram shown, for its "Save Image As".
  std::vector<std::string> ocFiles_;
  bool ocQuadratic_ = false;
  // The files chosen and whether a quadratic term is fitted; nothing when cancelled.
  bool ChooseTimings(const QString& title, std::vector<std::string>& files, bool& quadratic);

  CommandContext& context_;
  Workspace& work_;
  ApproximationCommands& approximation_;
};

}  // namespace zet::app
