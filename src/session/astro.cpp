#include "session/astro.h"

#include "astro/barycentric.h"
#include "astro/precise_barycentric.h"

namespace zet::session {

namespace {

constexpr base::Real ReducedOffset = 2400000;

std::variant<BarycentricRequest, std::string> RequestOf(
    const std::variant<astro::StarCoordinates, std::string>& star, bool toGeocentric,
    bool precise) {
  if (const std::string* refusal = std::get_if<std::string>(&star)) return *refusal;
  return BarycentricRequest{std::get<astro::StarCoordinates>(star), toGeocentric, precise};
}

// What a table of a known scale cannot be converted from; empty when it can.
std::string ScaleRefusal(const table::TimeScale& scale, const BarycentricRequest& request) {
  using table::TimeReference;
  using table::TimeStandard;
  const std::string given = " (" + table::TimeScaleText(scale) + ")";
  if (!request.ToGeocentric && scale.Reference == TimeReference::Barycentric)
    return "the times are already barycentric" + given;
  if (!request.ToGeocentric && scale.Reference == TimeReference::Heliocentric)
    return "heliocentric times are not converted" + given;
  if (request.ToGeocentric && scale.Reference != TimeReference::Barycentric)
    return "the times are not barycentric" + given;
  // The series take JD_UTC and give BJD_UTC (short) or BJD_TDB (precise), and back.
  const TimeStandard from = request.ToGeocentric
                                ? (request.Precise ? TimeStandard::Tdb : TimeStandard::Utc)
                                : TimeStandard::Utc;
  if (scale.Standard != TimeStandard::Unknown && scale.Standard != from)
    return std::string("the conversion takes ") + (request.ToGeocentric ? "BJD" : "JD") +
           (from == TimeStandard::Tdb ? "_TDB" : "_UTC") + given;
  return {};
}

}  // namespace

std::variant<BarycentricRequest, std::string> BarycentricRequestOf(
    const astro::CoordinateFields& fields, bool toGeocentric, bool precise) {
  return RequestOf(astro::ParseCoordinateFields(fields), toGeocentric, precise);
}

std::variant<BarycentricRequest, std::string> BarycentricRequestOf(
    const std::string& rightAscension, const std::string& declination, bool toGeocentric,
    bool precise) {
  return RequestOf(astro::ParseStarCoordinates(rightAscension, declination), toGeocentric, precise);
}

Outcome ConvertTimes(Workspace& work, const BarycentricRequest& request) {
  table::ObservationTable& table = work.Table;
  const table::TimeScale scale = table.Times;
  if (scale.Known()) {
    if (const std::string refusal = ScaleRefusal(scale, request); !refusal.empty())
      return Outcome::Refuse(refusal);
    // The series work on JD - 2400000: other offsets (MJD, BTJD, full dates) are moved there.
    const base::Real shift = scale.Offset - ReducedOffset;
    if (shift != 0)
      for (int r = 1; r <= table.RowCount; ++r) table.Time[r] += shift;
    table.Times.Offset = ReducedOffset;
  }
  const astro::ConversionResult result =
      request.Precise ? astro::ConvertPreciseTimes(table.Time, table.RowCount, request.Star,
                                                   request.ToGeocentric, work.Threads)
                      : astro::ConvertBarycentricTimes(table.Time, table.RowCount, request.Star,
                                                       request.ToGeocentric, work.Threads);
  if (result.Failed) return Outcome::Refuse("Error in Barycentric correction");
  if (scale.Known()) {
    table.Times.Reference =
        request.ToGeocentric ? table::TimeReference::Julian : table::TimeReference::Barycentric;
    table.Times.Standard = request.Precise && !request.ToGeocentric ? table::TimeStandard::Tdb
                                                                    : table::TimeStandard::Utc;
  }
  Outcome outcome;
  // The shift is minutes at most: the picture is drawn again on the scale it has.
  outcome.Add(View);
  return outcome;
}

StarLookup ResolveStar(std::vector<std::string>& list, const std::string& typed,
                       const NameLookup& lookUp) {
  StarLookup lookup;
  for (const std::string& item : list) {
    const std::optional<std::string> stored = astro::StoredCoordinateText(item);
    if (!stored) continue;
    const std::string name = item.substr(0, item.find('\t'));
    if (typed != item && typed != name) continue;
    lookup.FromList = true;
    lookup.Reply.Name = name;
    lookup.Reply.CoordinateText = *stored;
    return lookup;
  }
  if (const std::optional<std::string> refusal = astro::NameRefusal(typed)) {
    lookup.Reply.Status = *refusal;
    return lookup;
  }
  const astro::LookupResult result = lookUp(typed);
  lookup.Reply = result.Outcome;
  lookup.ReplyReceived = result.ReplyReceived;
  lookup.RedirectUrl = result.RedirectUrl;
  if (!lookup.Reply.Found())
    lookup.Failure = result.Failure.empty() ? lookup.Reply.Detail : result.Failure;
  if (lookup.Reply.Found()) {
    list.push_back(astro::StarsListItem(lookup.Reply.Name, lookup.Reply.CoordinateText));
    lookup.Added = true;
  }
  return lookup;
}

Outcome KeepStarsList(const astro::StarsListPlace& place, const std::vector<std::string>& list) {
  Outcome outcome;
  if (place.WriteTo.empty()) {
    outcome.Notes.push_back(std::string("no folder for ") + astro::StarsListFileName +
                            "; not kept");
    return outcome;
  }
  astro::WriteStarsList(place.WriteTo, list);
  outcome.FilesWritten.push_back(place.WriteTo);
  return outcome;
}

}  // namespace zet::session
