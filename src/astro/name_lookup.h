#pragma once
// Looking a star's name up at the SIMBAD identifier query: the checks of the typed name, the
// query, and the coordinates and main identifier taken from the reply page.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zet::astro {

constexpr const char* DefaultResolverHost = "simbad.cds.unistra.fr";

// The status texts of the lookup; a successful one leaves the status blank.
constexpr const char* NameTooShortText = "Name is too short";
constexpr const char* InvalidNameText = "Invalid name";
constexpr const char* ResolvingText = "Resolving...";
constexpr const char* CheckConnectionText = "Check Internet connection";
constexpr const char* WrongReplyText = "Wrong reply";
constexpr const char* NotFoundText = "Not found";

// Why a typed name is not looked up: fewer than 5 characters, or a control character that
// would end the request line. nullopt when it may be sent.
std::optional<std::string> NameRefusal(std::string_view name);

// The name percent-encoded for a query, blanks as "+": "R Leo" -> "R+Leo", "a&b" -> "a%26b".
std::string QueryEncodedName(std::string_view name);
std::string ResolverQueryPath(std::string_view name);

struct ReplyOutcome {
  std::string Status;          // blank when found
  std::string Name;            // the main identifier ("V* " removed), else the typed name
  std::string CoordinateText;  // as the service wrote it, less TAB, CR and LF
  std::string Detail = {};     // why a reply that held coordinates was refused, for a shell
  bool Found() const { return Status.empty(); }
};

// Whether a coordinate text may be kept in the stars list: printable bytes only, read by the
// dialog's rule as R.A. 0 <= h < 24 and Dec. -90..90 degrees.
bool UsableCoordinateText(std::string_view text);

// Reads the reply page (headers removed): the text between the hidden "Coord" field's marker
// and the closing `" />`, and likewise the "ident" field's. Coordinates that are not usable
// make a "Wrong reply" with the reason in Detail.
ReplyOutcome ParseResolverReply(std::string_view page, std::string_view typedName);

struct FetchOptions {
  int TimeoutMs = 10000;           // the whole fetch, from the connection to the last byte
  std::size_t MaxBytes = 4 << 20;  // a longer reply is cut and counts as a wrong one
};

struct LookupResult {
  ReplyOutcome Outcome;
  bool ReplyReceived = false;  // the fetch returned without an error, whatever it held
  std::string RedirectUrl;     // an https address the service sent instead of the page
  // Why the reply is missing or incomplete, for a shell to say ("timed out", "cannot connect to
  // HOST: reason"); the window's status stays that of the reply. Empty when the server closed.
  std::string Failure;
};

// Fetches the query for a name NameRefusal let pass from `host` ("name" or "name:port") and
// reads the reply. A redirect to https is returned for the caller to follow (plain sockets
// speak no TLS); the outcome then says "Wrong reply".
LookupResult LookUpName(std::string_view typedName, const std::string& host,
                        const FetchOptions& options = {});

}  // namespace zet::astro
