#include "app/airmass_commands.h"

#include "app/dialogs/air_mass_dialog.h"
#include "app/dialogs/prediction_dialog.h"
#include "app/main_window.h"
#include "astro/air_mass.h"
#include "astro/extinction.h"
#include "astro/prediction.h"

namespace zet::app {

namespace {

constexpr base::Real TwoPi = 6.283185307179586L;

}  // namespace

void AirMassCommands::CreateDialogs(const Clock& clock) {
  airMass_ = new AirMassDialog(&window_);
  prediction_ = new PredictionDialog(&window_, clock);
}

void AirMassCommands::AirMassOfRows() {
  const std::optional<astro::AirMassCoordinates> coordinates = airMass_->Ask();
  if (!coordinates) return;
  Workspace& work = window_.Work();
  const astro::AirMassRun run =
      astro::ComputeAirMass(work.Table, *coordinates, work.AirMass, work.Threads);
  if (!run.Added) {
    window_.Ask().Inform("ZET", QString::fromStdString(astro::AirMassMessage(run)));
    return;
  }
  // The settings keep the dialog's numbers and the angles in radians, as the file holds them.
  table::SessionSettings::AirMassValues& stored = work.Settings.AirMass;
  stored.Fields = {coordinates->RightAscension, coordinates->Declination, coordinates->Longitude,
                   coordinates->Latitude};
  stored.Radians = {stored.Fields[0] / 24 * TwoPi, stored.Fields[1] / 360 * TwoPi,
                    stored.Fields[2] / 24 * TwoPi, stored.Fields[3] / 360 * TwoPi};
  window_.Approximation().SaveSessionSettings();

  work.View.ShownChannelLimit = work.Table.ChannelCount;
  window_.Rescale();
  window_.Redraw();
  if (run.BelowHorizon > 0)
    window_.Ask().Inform("ZET", QString::fromStdString(astro::AirMassMessage(run)));
}

void AirMassCommands::Extinction() {
  Workspace& work = window_.Work();
  const QStringList chosen =
      window_.Ask().ChooseFilesToOpen({"Open", "*.ini|*.ini", 1, QString()}, false);
  if (chosen.isEmpty()) return;
  const std::optional<QString> output =
      window_.Ask().ChooseFileToSave({"Save As", "|*.dat", 1, QString()});
  if (!output) return;
  const std::vector<astro::CatalogueStar> catalogue =
      astro::ReadExtinctionCatalogue(chosen.front().toStdString());
  const astro::ExtinctionResult result =
      astro::FitExtinction(work.Table, work.AirMass, catalogue, work.Normal);
  astro::WriteExtinctionFile(astro::ExtinctionOutputName(output->toStdString()),
                             astro::ExtinctionLines(catalogue, result));
  window_.RedrawCursor();
}

void AirMassCommands::PredictExtrema() {
  const char decimalPoint = window_.Work().DecimalPoint;
  const PredictionDialog::Predictor predict = [decimalPoint](const astro::PredictionFields& fields)
      -> std::variant<std::vector<std::string>, std::string> {
    const auto request = astro::ParsePredictionFields(fields);
    if (const std::string* refusal = std::get_if<std::string>(&request)) return *refusal;
    return astro::PredictExtrema(std::get<astro::PredictionRequest>(request), decimalPoint);
  };
  prediction_->Run(predict, window_.Ask());
}

}  // namespace zet::app
