#include "session/air_mass.h"

#include "astro/extinction.h"
#include "base/text_file.h"
#include "table/data_file_writer.h"

namespace zet::session {

namespace {

constexpr base::Real TwoPi = 6.283185307179586L;

}  // namespace

Outcome AddAirMass(Workspace& work, const astro::AirMassCoordinates& coordinates) {
  const astro::AirMassRun run =
      astro::ComputeAirMass(work.Table, coordinates, work.AirMass, work.Threads);
  if (!run.Added) return Outcome::Refuse(astro::AirMassMessage(run));
  // The settings keep the dialog's numbers and the angles in radians, as the file holds them.
  table::SessionSettings::AirMassValues& stored = work.Settings.AirMass;
  stored.Fields = {coordinates.RightAscension, coordinates.Declination, coordinates.Longitude,
                   coordinates.Latitude};
  stored.Radians = {stored.Fields[0] / 24 * TwoPi, stored.Fields[1] / 360 * TwoPi,
                    stored.Fields[2] / 24 * TwoPi, stored.Fields[3] / 360 * TwoPi};
  work.View.ShownChannelLimit = work.Table.ChannelCount;
  Outcome outcome;
  outcome.Add(Data | Channels | Settings);
  if (run.BelowHorizon > 0) outcome.Notes.push_back(astro::AirMassMessage(run));
  return outcome;
}

Outcome FitExtinction(Workspace& work, const std::string& catalogueFile,
                      const std::string& chosenName, bool nameAsGiven) {
  const std::vector<astro::CatalogueStar> catalogue = astro::ReadExtinctionCatalogue(catalogueFile);
  if (const std::optional<std::string> refusal =
          astro::CatalogueRefusal(catalogue.size(), work.Table, work.AirMass))
    return Outcome::Refuse(*refusal);
  const std::string name = nameAsGiven ? chosenName : astro::ExtinctionOutputName(chosenName);
  std::vector<std::string> read = work.Document.LoadedFiles;
  read.push_back(catalogueFile);
  table::RefuseLoadedFile(name, read);
  const astro::ExtinctionResult result =
      astro::FitExtinction(work.Table, work.AirMass, catalogue, work.Normal);
  base::ReplacingFile file(name);
  for (const std::string& line : astro::ExtinctionLines(catalogue, result)) file.WriteLine(line);
  file.Commit();
  Outcome outcome;
  // The fitted systems are the channels' own: the cursor's line follows them.
  outcome.Add(Cursor);
  outcome.FilesWritten.push_back(name);
  return outcome;
}

}  // namespace zet::session
