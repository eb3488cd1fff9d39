#include "astro/name_lookup.h"

#include <exception>

#include "astro/coordinates.h"
#include "astro/http_fetch.h"
#include "astro/http_reply.h"

namespace zet::astro {
namespace {

constexpr std::string_view CoordMarker = "TYPE=\"hidden\" NAME=\"Coord\" ID=\"Coord\" VALUE=\"";
constexpr std::string_view IdentMarker = "TYPE=\"hidden\" NAME=\"ident\" ID=\"ident\" VALUE=\"";
constexpr std::string_view FieldEnd = "\" />";
// Stops the build when an edit changes a marker's length; the markers have to match the page
// character for character.
static_assert(CoordMarker.size() == 45 && IdentMarker.size() == 45);

// One item per line in the stars list: these would break it.
std::string WithoutLineBreaks(std::string_view text) {
  std::string clean;
  for (char c : text)
    if (c != '\t' && c != '\r' && c != '\n') clean += c;
  return clean;
}

// The field's value, or nullopt when the marker or its end is missing (`markerFound` says
// which).
std::optional<std::string_view> FieldValue(std::string_view page, std::string_view marker,
                                           bool& markerFound) {
  const std::size_t start = page.find(marker);
  markerFound = start != std::string_view::npos;
  if (!markerFound) return std::nullopt;
  const std::string_view after = page.substr(start + marker.size());
  const std::size_t end = after.find(FieldEnd);
  if (end == std::string_view::npos) return std::nullopt;
  return after.substr(0, end);
}

}  // namespace

std::optional<std::string> NameRefusal(std::string_view name) {
  if (name.size() < 5) return std::string(NameTooShortText);
  // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 letters, would
  // otherwise be negative and be refused as control characters.
  for (char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return std::string(InvalidNameText);
  return std::nullopt;
}

std::string QueryEncodedName(std::string_view name) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  std::string encoded;
  for (char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == ' ') {
      encoded += '+';
    } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '.' || c == '_' || c == '~') {
      encoded += c;
    } else {
      // The high half of the byte, then the low half: "+" is 0x2B and becomes "%2B", which keeps a
      // typed plus distinct from an encoded blank.
      encoded += '%';
      encoded += Hex[byte >> 4];
      encoded += Hex[byte & 15];
    }
  }
  return encoded;
}

std::string ResolverQueryPath(std::string_view name) {
  return "/simbad/sim-id?Ident=" + QueryEncodedName(name) +
         "&NbIdent=1&Radius=2&Radius.unit=arcmin&submit=submit+id";
}

bool UsableCoordinateText(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  // The one coordinate parser refuses what lies out of range.
  return std::holds_alternative<StarCoordinates>(ParseCoordinateFields(SplitCoordinates(text)));
}

ReplyOutcome ParseResolverReply(std::string_view page, std::string_view typedName) {
  ReplyOutcome outcome;
  bool markerFound = false;
  const std::optional<std::string_view> coordinates = FieldValue(page, CoordMarker, markerFound);
  if (!markerFound) {
    outcome.Status = WrongReplyText;
    return outcome;
  }
  if (!coordinates) {
    outcome.Status = NotFoundText;
    return outcome;
  }
  outcome.CoordinateText = WithoutLineBreaks(*coordinates);
  if (!UsableCoordinateText(outcome.CoordinateText)) {
    outcome.Status = WrongReplyText;
    outcome.Detail = "the reply's coordinates are unusable (R.A. 0..24 h, Dec. -90..90 degrees)";
    outcome.CoordinateText.clear();
    return outcome;
  }
  outcome.Name = WithoutLineBreaks(typedName);
  std::optional<std::string_view> ident = FieldValue(page, IdentMarker, markerFound);
  if (ident && ident->substr(0, 3) == "V* ") ident->remove_prefix(3);
  if (ident) {
    std::string name = WithoutLineBreaks(*ident);
    if (!name.empty()) outcome.Name = std::move(name);
  }
  return outcome;
}

LookupResult LookUpName(std::string_view typedName, const std::string& host,
                        const FetchOptions& options) {
  LookupResult result;
  FetchedText fetched;
  try {
    fetched = FetchHttpText(host, ResolverQueryPath(typedName), false, options);
  } catch (const std::exception&) {
    result.Outcome.Status = CheckConnectionText;
    return result;
  }
  result.ReplyReceived = true;
  result.Failure = fetched.Failure;
  if (fetched.Cut) {
    result.Outcome.Status = WrongReplyText;
    return result;
  }
  if (std::optional<std::string> redirect = HttpsRedirect(fetched.Text)) {
    result.RedirectUrl = std::move(*redirect);
    result.Outcome.Status = WrongReplyText;
    return result;
  }
  result.Outcome = ParseResolverReply(WithoutHeaders(fetched.Text), typedName);
  return result;
}

}  // namespace zet::astro
