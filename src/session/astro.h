#pragma once
// "Barycentric correction" of the Reduction menu as operations: the star's coordinates through
// the dialog's rule, the conversion of every time, and "Resolve", the lookup of a star's name in
// the stars list or at the name service. The window and zet-batch run the same functions.
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "astro/coordinates.h"
#include "astro/name_lookup.h"
#include "astro/stars_list.h"
#include "session/outcome.h"
#include "session/workspace.h"

namespace zet::session {

struct BarycentricRequest {
  astro::StarCoordinates Star;
  bool ToGeocentric = false;  // "Bary => Geocentric"
  bool Precise = false;       // "precise (BJD_TDB)"
};

// The dialog's six fields read by its rule; a refusal is the message the dialog shows.
std::variant<BarycentricRequest, std::string> BarycentricRequestOf(
    const astro::CoordinateFields& fields, bool toGeocentric, bool precise);
// The same from one text per coordinate in any form astro::ParseCoordinate reads.
std::variant<BarycentricRequest, std::string> BarycentricRequestOf(
    const std::string& rightAscension, const std::string& declination, bool toGeocentric,
    bool precise);

// Every time of the table converted. A time that fails stops the loop there ("Error in
// Barycentric correction"): the rows before it keep their new times and nothing is drawn.
// A table whose scale is known is refused when the conversion does not take it (barycentric
// times again, heliocentric ones, TT or TDB into the series that take UTC); its times come
// back as JD - 2400000 whatever their offset was, and the scale says BJD_TDB (precise), BJD_UTC
// (the short series) or JD_UTC (back). Unknown times convert as they always did.
Outcome ConvertTimes(Workspace& work, const BarycentricRequest& request);

// Asks the name service about a name NameRefusal let pass; may block.
using NameLookup = std::function<astro::LookupResult(const std::string& name)>;

struct StarLookup {
  astro::ReplyOutcome Reply;   // Status blank when found
  bool FromList = false;       // taken from the list, no network
  bool ReplyReceived = false;  // the service answered, whatever it said
  bool Added = false;          // the star went to the end of the list
  std::string RedirectUrl;     // an https address the service sent instead of the page
  // Why nothing was found, for a shell: the fetch's failure, or the reply's fault; else empty.
  std::string Failure;
};

// "Resolve": a typed text that is an item of `list`, or the name of one, gives that item's
// coordinates; any other name that may be sent is asked of `lookUp` and, when found, added to
// the end of `list`.
StarLookup ResolveStar(std::vector<std::string>& list, const std::string& typed,
                       const NameLookup& lookUp);

// The list written where the program keeps it; a note when there is no such place.
Outcome KeepStarsList(const astro::StarsListPlace& place, const std::vector<std::string>& list);

}  // namespace zet::session
