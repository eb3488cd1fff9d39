#include "app/astro_commands.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>

#include "app/dialogs.h"
#include "app/dialogs/barycentric_dialog.h"
#include "app/https_page.h"
#include "app/long_task.h"
#include "app/prompter.h"
#include "base/errors.h"
#include "session/astro.h"
#include "session/journaled.h"

namespace zet::app {

namespace {

// Not "zet.ini": that file belongs to a data folder, the service to the user.
QSettings UserSettings() {
  return QSettings(QSettings::UserScope, "zet", "zet");
}

}  // namespace

std::string AstroCommands::ResolverHost() {
  const QString host =
      UserSettings().value(ResolverHostKey, astro::DefaultResolverHost).toString().trimmed();
  // The value was trimmed, so a setting of blanks alone counts as empty and falls back to the
  // default host, just as a missing one does.
  return host.isEmpty() ? std::string(astro::DefaultResolverHost) : host.toStdString();
}

void AstroCommands::LoadStarsList() {
  // The per-user data folder of a program named "zet", as zet-batch finds it too.
  const QString userData =
      QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/zet";
  LoadStarsList(astro::LocateStarsList(QCoreApplication::applicationDirPath().toStdString(),
                                       userData.toStdString()));
}

void AstroCommands::LoadStarsList(const astro::StarsListPlace& place) {
  place_ = place;
  context_.Dialog().BarycentricSettings.SetStarsList(astro::ReadStarsList(place_.ReadFrom));
}

astro::LookupResult AstroCommands::Lookup(const std::string& name) {
  const astro::FetchOptions options;
  astro::LookupResult result = astro::LookUpName(name, ResolverHost(), options);
  if (!result.RedirectUrl.empty()) {
    // Today's service answers the plain query with a redirect to its https address.
    const std::optional<std::string> page = FetchHttpsPage(
        QString::fromStdString(result.RedirectUrl), options.TimeoutMs, options.MaxBytes);
    result.Outcome = page ? astro::ParseResolverReply(*page, name)
                          : astro::ReplyOutcome{astro::WrongReplyText, {}, {}};
  }
  return result;
}

void AstroCommands::BarycentricCorrection() {
  BarycentricDialog& dialog = context_.Dialog().BarycentricSettings;
  const std::optional<BarycentricDialog::Confirmed> confirmed =
      dialog.Ask([this](const std::string& name) { return Lookup(name); }, context_.Ask());
  if (dialog.LookupMade() && !place_.WriteTo.empty()) {
    try {
      session::KeepStarsList(place_, dialog.StarsList());
    } catch (const base::IoError&) {
      // The list stays in memory; the next close tries again.
    }
  }
  if (confirmed)
    context_.Present(
        session::Journaled(work_, [&] { return session::ConvertTimes(work_, *confirmed); }));
}

}  // namespace zet::app
