#include "app/airmass_commands.h"

#include "app/dialogs/air_mass_dialog.h"
#include "app/dialogs/prediction_dialog.h"
#include "app/main_window.h"
#include "session/air_mass.h"
#include "session/prediction.h"

namespace zet::app {

void AirMassCommands::CreateDialogs(const Clock& clock) {
  airMass_ = new AirMassDialog(&window_);
  prediction_ = new PredictionDialog(&window_, clock);
}

void AirMassCommands::AirMassOfRows() {
  const std::optional<astro::AirMassCoordinates> coordinates = airMass_->Ask();
  if (!coordinates) return;
  const session::Outcome outcome = session::AddAirMass(window_.Work(), *coordinates);
  // The window keeps the numbers in zet.ini; zet-batch leaves the file alone.
  if (!outcome.Refused()) window_.Approximation().SaveSessionSettings();
  window_.Present(outcome);
}

void AirMassCommands::Extinction() {
  const QStringList chosen =
      window_.Ask().ChooseFilesToOpen({"Open", "*.ini|*.ini", 1, QString()}, false);
  if (chosen.isEmpty()) return;
  const std::optional<QString> output =
      window_.Ask().ChooseFileToSave({"Save As", "|*.dat", 1, QString()});
  if (!output) return;
  window_.Present(
      session::FitExtinction(window_.Work(), chosen.front().toStdString(), output->toStdString()));
}

void AirMassCommands::PredictExtrema() {
  const char decimalPoint = window_.Work().DecimalPoint;
  const PredictionDialog::Predictor predict =
      [decimalPoint](const astro::PredictionFields& fields) {
        return session::PredictExtrema(fields, decimalPoint);
      };
  prediction_->Run(predict, window_.Ask());
}

}  // namespace zet::app
