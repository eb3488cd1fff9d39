#pragma once
// "z(m)" and "ex1" of the Reduction menu (the air mass of every row as a new channel, the
// extinction fit), and "Compute ephemeris" (the prediction of extrema).
namespace zet::app {

class AirMassDialog;
class MainWindow;
class PredictionDialog;
class Clock;

class AirMassCommands {
 public:
  explicit AirMassCommands(MainWindow& window) : window_(window) {}

  // Creates the two dialogs hidden, the prediction dialog with today's date from `clock`, which
  // must outlive the window.
  void CreateDialogs(const Clock& clock);
  AirMassDialog& AirMassSettings() const { return *airMass_; }
  PredictionDialog& Prediction() const { return *prediction_; }

  void AirMassOfRows();   // "z(m)"
  void Extinction();      // "ex1"
  void PredictExtrema();  // "Compute ephemeris"

 private:
  MainWindow& window_;
  AirMassDialog* airMass_ = nullptr;
  PredictionDialog* prediction_ = nullptr;
};

}  // namespace zet::app
