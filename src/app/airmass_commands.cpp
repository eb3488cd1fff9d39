#include "app/airmass_commands.h"

#include "app/dialogs.h"
#include "app/dialogs/air_mass_dialog.h"
#include "app/dialogs/prediction_dialog.h"
#include "app/long_task.h"
#include "app/prompter.h"
#include "session/air_mass.h"
#include "session/journaled.h"
#include "session/prediction.h"

namespace zet::app {

void AirMassCommands::AirMassOfRows() {
  const std::optional<astro::AirMassCoordinates> coordinates =
      context_.Dialog().AirMassSettings.Ask();
  if (!coordinates) return;
  const session::Outcome outcome =
      session::Journaled(work_, [&] { return session::AddAirMass(work_, *coordinates); });
  // The window keeps the numbers in zet.ini; zet-batch leaves the file alone.
  if (!outcome.Refused()) approximation_.SaveSessionSettings();
  context_.Present(outcome);
}

void AirMassCommands::Extinction() {
  const QStringList chosen =
      context_.Ask().ChooseFilesToOpen({"Open", "*.ini|*.ini", 1, QString()}, false);
  if (chosen.isEmpty()) return;
  const std::optional<QString> output =
      context_.Ask().ChooseFileToSave({"Save As", "|*.dat", 1, QString()});
  if (!output) return;
  context_.Present(
      session::FitExtinction(work_, chosen.front().toStdString(), output->toStdString()));
}

void AirMassCommands::PredictExtrema() {
  const char decimalPoint = work_.DecimalPoint;
  const PredictionDialog::Predictor predict =
      [decimalPoint](const astro::PredictionFields& fields) {
        return session::PredictExtrema(fields, decimalPoint);
      };
  context_.Dialog().Prediction.Run(predict, context_.Ask());
}

}  // namespace zet::app
