#pragma once
// The commands of the Approximation menu, the tool button "Approximation" and the keys P and K:
// the main fit with its dialog, its reports and files, de-trending and the phase ranges.
#include "view/channel_renderer.h"

namespace zet::app {

class MainWindow;

// The fixed names of the fit's files in the working directory.
inline constexpr const char* CoefficientReportFile = "koef.info";
inline constexpr const char* ApproximationFile = "aproxy.dat";

class ApproximationCommands {
 public:
  explicit ApproximationCommands(MainWindow& window) : window_(window) {}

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
  // RunFit on the rows and channels of the settings, after the period correction of the checked
  // "Period N corrections"; reports the channels that were not fitted and the periods not
  // refined.
  void Fit();

 private:
  bool Loaded() const;
  void Detrend(bool trendOnly);

  MainWindow& window_;
};

}  // namespace zet::app
