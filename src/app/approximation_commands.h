#pragma once
// The commands of the Approximation menu, the tool button "Approximation" and the keys P and K:
// the main fit with its dialog, its reports and files, de-trending and the phase ranges.
#include "app/command_context.h"
#include "view/channel_renderer.h"

namespace zet::session {
struct FitRun;
struct Outcome;
}  // namespace zet::session

namespace zet::app {

class ApproximationCommands {
 public:
  explicit ApproximationCommands(CommandContext& context)
      : context_(context), work_(context.Work()) {}

  // "Polynomial": hides a shown fit, else the dialog, then the fit and a redraw.
  void Polynomial();
  void SaveApproximation();
  void SaveOriginalAndApproximation();
  void DeTrending();
  void DeTrendingPolynomial();
  // "coefficients of a polynomial": koef.info and the window "Coefficients of the fit".
  void Coefficients();
  void Phase0To2();
  void PhaseMinusHalf();
  // The tool button: the window search and the fit, without a redraw.
  void ToolApproximation();
  // Key P: toggles the fit, fits with the current settings, redraws.
  void ToggleFit();
  // Key K: writes koef.info without showing it.
  void WriteReport();

  // A shown fit fitted again and redrawn, after a command that used the fit's store.
  void RefitShown();

  // Takes the fit and periodogram numbers of zet.ini when it was read since they were taken;
  // a value the dialogs would refuse keeps the default and is told in a message.
  void TakeSessionSettings();
  // The same, returning what was refused instead of telling it (for the load report).
  std::vector<std::string> TakeSessionSettingsNotes();
  // The numbers of both records into zet.ini beside the document.
  void SaveSessionSettings();
  // The channels the fit covers: every shown channel with "for all channels", else channel 1.
  int FitChannels() const;
  // The fit overlay of the stacked picture while the fit is shown.
  void AddFitOverlay(view::ChannelOverlays& overlays) const;

 private:
  // The run's outcome, after the dialog shows the periods it refined.
  session::Outcome Shown(const session::FitRun& run);

  CommandContext& context_;
  Workspace& work_;
};

}  // namespace zet::app
