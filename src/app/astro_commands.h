#pragma once
// "Barycentric correction" of the Reduction menu: its dialog with the name lookup and the stars
// list, then the conversion of every time of the table.
#include <QString>
#include <string>

#include "app/command_context.h"
#include "astro/name_lookup.h"
#include "astro/stars_list.h"

namespace zet::app {

class AstroCommands {
 public:
  // The per-user setting of the name service: "host" or "host:port".
  static constexpr const char* ResolverHostKey = "ResolverHost";

  explicit AstroCommands(CommandContext& context) : context_(context), work_(context.Work()) {}

  // "zet_stars.ini" into the dialog, from the program's folder or the per-user data folder.
  void LoadStarsList();
  // The same from a chosen place (tests).
  void LoadStarsList(const astro::StarsListPlace& place);

  void BarycentricCorrection();

  // The host of the name service from the per-user configuration, else the default.
  static std::string ResolverHost();

 private:
  astro::LookupResult Lookup(const std::string& name);

  CommandContext& context_;
  Workspace& work_;
  astro::StarsListPlace place_;
};

}  // namespace zet::app
