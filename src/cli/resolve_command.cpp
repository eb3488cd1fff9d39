#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <system_error>

#include "astro/name_lookup.h"
#include "astro/stars_list.h"
#include "base/errors.h"
#include "cli/arguments.h"
#include "cli/present.h"
#include "cli/subcommands.h"
#include "session/astro.h"

namespace zet::cli {

const char* const ResolveHelp =
    "Usage: zet-batch resolve NAME [--host HOST[:PORT]] [--stars-list FILE] [--timeout-ms MS]\n"
    "Finds a star's coordinates by its name (the window's \"Resolve\" of \"Barycentric\n"
    "correction\"): a name already in \"zet_stars.ini\" is taken from there, any other is asked\n"
    "of the SIMBAD identifier query over plain HTTP (HOST, default simbad.cds.unistra.fr) and\n"
    "added to the list. Prints the\n"
    "identifier and the coordinate text. The list is the program's: \"zet_stars.ini\" beside\n"
    "zet-batch when that folder can be written, else in the per-user data folder (zet).\n"
    "  --stars-list FILE  read and update FILE instead\n"
    "  --timeout-ms MS    the lookup takes at most MS milliseconds in all (default 10000)\n";

namespace {

// Reads the link that Linux keeps to the running executable, so the answer does not depend on the
// working directory or on how the program was started. The error_code overload makes a failed read
// give an empty string instead of an exception.
std::string ProgramFolder() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : self.parent_path().string();
}

// Where Qt's per-user data location for a program named "zet" is.
std::string UserDataFolder() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is ignored and HOME decides instead, so the list never depends on the
  // working directory through this variable.
  if (dataHome != nullptr && dataHome[0] == '/') return std::string(dataHome) + "/zet";
  const char* home = std::getenv("HOME");
  // With neither variable usable the result is empty, and the caller has no per-user folder to
  // offer.
  return home != nullptr && home[0] != '\0' ? std::string(home) + "/.local/share/zet"
                                            : std::string();
}

}  // namespace

int RunResolve(std::vector<std::string> args, std::ostream& out, std::ostream& err) {
  Arguments arguments(std::move(args));
  const std::string host = arguments.TakeValue("--host").value_or(astro::DefaultResolverHost);
  const std::optional<std::string> listOption = arguments.TakeValue("--stars-list");
  const std::optional<std::string> timeout = arguments.TakeValue("--timeout-ms");
  const std::vector<std::string> operands = arguments.Operands();
  if (operands.size() != 1) throw UsageError("give one NAME (quote a name with blanks)");
  const std::string& name = operands[0];
  astro::FetchOptions options;
  if (timeout) {
    options.TimeoutMs = IntegerArgument("--timeout-ms", *timeout, {1, MaxInteger, ""});
  }

  astro::StarsListPlace place;
  if (listOption) {
    place.ReadFrom = place.WriteTo = *listOption;
  } else {
    place = astro::LocateStarsList(ProgramFolder(), UserDataFolder());
  }
  std::vector<std::string> items = astro::ReadStarsList(place.ReadFrom);
  const session::StarLookup lookup = session::ResolveStar(
      items, name,
      [&](const std::string& typed) { return astro::LookUpName(typed, host, options); });
  if (!lookup.RedirectUrl.empty()) {
    err << "zet-batch resolve: the service answered with a redirect to " << lookup.RedirectUrl
        << "; zet-batch speaks plain HTTP only (the desktop program follows it)\n";
    return 1;
  }
  if (!lookup.Reply.Found()) {
    err << "zet-batch resolve: " << (lookup.Failure.empty() ? lookup.Reply.Status : lookup.Failure)
        << "\n";
    return 1;
  }
  session::Outcome kept;
  if (lookup.Added) {
    kept = session::KeepStarsList(place, items);
    for (const std::string& note : kept.Notes) err << "zet-batch resolve: " << note << "\n";
  }
  out << "identifier: " << lookup.Reply.Name << "\ncoordinates: " << lookup.Reply.CoordinateText
      << "\n";
  ListFiles(kept.FilesWritten, out);
  return 0;
}

}  // namespace zet::cli
