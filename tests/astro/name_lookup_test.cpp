#include "astro/name_lookup.h"

#include <gtest/gtest.h>

#include "astro/http_fetch.h"
#include "support/loopback_server.h"

namespace zet::astro {
namespace {

using zet::testing::LoopbackServer;

// The parser looks for these markers letter by letter, case included; the value runs from the
// marker's end up to Close.
const std::string CoordField = "TYPE=\"hidden\" NAME=\"Coord\" ID=\"Coord\" VALUE=\"";
const std::string IdentField = "TYPE=\"hidden\" NAME=\"ident\" ID=\"ident\" VALUE=\"";
const std::string Close = "\" />";

std::string Page(const std::string& ident, const std::string& coordinates) {
  return "<html><form><INPUT " + IdentField + ident + Close + "\n<INPUT " + CoordField +
         coordinates + Close + "</form></html>";
}

// No length is announced, so the body is simply all that follows the blank line.
std::string Reply(const std::string& body) {
  return "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n" + body;
}

TEST(NameRefusal, ShortNamesAndControlCharactersAreNotSent) {
  struct Case {
    const char* Name;
    std::optional<std::string> Refusal;
  };
  // The shortest accepted name has five characters, blanks included: "R Le" is refused and "R Leo"
  // passes. A CR LF would end the request line early, and DEL counts as a control character like
  // the codes below the blank.
  const Case cases[] = {
      {"", NameTooShortText},
      {"R Le", NameTooShortText},
      {"R Leo", std::nullopt},
      {"V* R Leo & more # of it", std::nullopt},
      {"R Leo\r\nHost: elsewhere", InvalidNameText},
      {"R\tLeo", InvalidNameText},
      {"R Leo\x7f", InvalidNameText},
  };
  for (const Case& c : cases) EXPECT_EQ(NameRefusal(c.Name), c.Refusal) << c.Name;
}

TEST(ResolverQueryPath, BlanksArePlusEverythingElseOutsideTheUnreservedIsEscaped) {
  EXPECT_EQ(ResolverQueryPath("R Leo"),
            "/simbad/sim-id?Ident=R+Leo&NbIdent=1&Radius=2&Radius.unit=arcmin&submit=submit+id");
  struct Case {
    const char* Name;
    const char* Encoded;
  };
  // A blank becomes "+", so a real plus sign has to become %2B or it would be read back as a
  // blank. Bytes outside ASCII are escaped one by one, which turns the two-byte UTF-8 letter into
  // %C3%A9.
  const Case cases[] = {
      {"V* R Leo", "V%2A+R+Leo"},         {"a&b=c#d", "a%26b%3Dc%23d"},     {"x+y%z", "x%2By%25z"},
      {"HD 12345.1-_~", "HD+12345.1-_~"}, {"\xc3\xa9toile", "%C3%A9toile"},
  };
  for (const Case& c : cases) EXPECT_EQ(QueryEncodedName(c.Name), c.Encoded) << c.Name;
}

TEST(ParseResolverReply, CoordinatesAndTheMainIdentifier) {
  struct Case {
    const char* Name;
    std::string Page;
    std::string Status, Identifier, Coordinates;
  };
  const Case cases[] = {
      {"normal", Page("HD 84748", "09 47 33.4880 +11 25 43.665"), "", "HD 84748",
       "09 47 33.4880 +11 25 43.665"},
      {"V* is removed", Page("V* R Leo", "09 47 33.48 +11 25 43.6"), "", "R Leo",
       "09 47 33.48 +11 25 43.6"},
      {"V* only at the start", Page("NSV V* 1", "1 2 3+4 5 6"), "", "NSV V* 1", "1 2 3+4 5 6"},
      {"no identifier keeps the typed name", "<INPUT " + CoordField + "1 2 3+4 5 6" + Close, "",
       "typed name", "1 2 3+4 5 6"},
      {"an identifier without its end keeps the typed name",
       "<INPUT " + CoordField + "1 2 3+4 5 6" + Close + IdentField + "HD 1", "", "typed name",
       "1 2 3+4 5 6"},
      {"an empty identifier keeps the typed name", Page("", "1 2 3+4 5 6"), "", "typed name",
       "1 2 3+4 5 6"},
      {"line breaks and TABs are removed", Page("HD\t1\r\n", "1 2 \t3\r\n+4 5 6"), "", "HD1",
       "1 2 3+4 5 6"},
      {"no marker", "<html>No object found</html>", WrongReplyText, "", ""},
      {"a marker in lower case is none",
       "type=\"hidden\" name=\"Coord\" id=\"Coord\" value=\"1 2 3" + Close, WrongReplyText, "", ""},
      {"a marker without its end", "<INPUT " + CoordField + "1 2 3+4 5 6\">", NotFoundText, "", ""},
      {"empty", "", WrongReplyText, "", ""},
  };
  for (const Case& c : cases) {
    const ReplyOutcome outcome = ParseResolverReply(c.Page, "typed name");
    EXPECT_EQ(outcome.Status, c.Status) << c.Name;
    EXPECT_EQ(outcome.Found(), c.Status.empty()) << c.Name;
    EXPECT_EQ(outcome.Name, c.Identifier) << c.Name;
    EXPECT_EQ(outcome.CoordinateText, c.Coordinates) << c.Name;
  }
}

FetchOptions Quick() {
  FetchOptions options;
  options.TimeoutMs = 300;
  return options;
}

TEST(LookUpName, OneRequestLineAndTheHostAsGiven) {
  LoopbackServer server(Reply(Page("V* R Leo", "09 47 33.48 +11 25 43.6")));
  const LookupResult result = LookUpName("R Leo", server.Host(), Quick());
  // The Host line repeats the port along with the address, exactly as the caller gave it.
  EXPECT_EQ(server.Request(),
            "GET /simbad/sim-id?Ident=R+Leo&NbIdent=1&Radius=2&Radius.unit=arcmin&submit=submit+id"
            " HTTP/1.0\r\nHost: " +
                server.Host() + "\r\n\r\n");
  EXPECT_TRUE(result.ReplyReceived);
  EXPECT_TRUE(result.Outcome.Found());
  EXPECT_EQ(result.Outcome.Name, "R Leo");
  EXPECT_EQ(result.Outcome.CoordinateText, "09 47 33.48 +11 25 43.6");
  EXPECT_TRUE(result.RedirectUrl.empty());
}

TEST(LookUpName, ARequestCannotBeSplitByTheName) {
  LoopbackServer server(Reply(Page("X", "1 2 3+4 5 6")));
  LookUpName("a b&c#d\xff", server.Host(), Quick());
  // Unescaped, "&" would start another parameter and "#" would end the query. rfind from position
  // 0 tests for a prefix only, since the rest of the request is covered above.
  EXPECT_EQ(server.Request().rfind("GET /simbad/sim-id?Ident=a+b%26c%23d%FF&NbIdent=1&", 0), 0u)
      << server.Request();
}

TEST(LookUpName, RepliesThatHoldNoCoordinates) {
  struct Case {
    const char* Name;
    std::string Reply;
    LoopbackServer::Behaviour Behaviour;
    std::string Status;
  };
  const std::string body = Page("HD 1", "1 2 3+4 5 6");
  // The page itself is complete and comes first; 5 MiB of blanks push the reply over the default
  // limit that Quick leaves in place. WrongReplyText therefore shows that a cut reply is rejected
  // whole, even though its coordinates arrived.
  const std::string oversized = Reply(body + std::string(5 << 20, ' '));
  using B = LoopbackServer::Behaviour;
  const Case cases[] = {
      {"chunked",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" +
           [&] {
             std::string chunks;
             // Pieces of 7 bytes are shorter than the markers, so each marker is split over
             // several chunks and can be found only after decoding. substr shortens the last piece
             // by itself, and its size line follows because it uses piece.size().
             for (std::size_t at = 0; at < body.size(); at += 7) {
               const std::string piece = body.substr(at, 7);
               char size[8];
               std::snprintf(size, sizeof size, "%zx", piece.size());
               chunks += std::string(size) + "\r\n" + piece + "\r\n";
             }
             return chunks + "0\r\n\r\n";
           }(),
       B::Answer, ""},
      {"no marker", Reply("<html>nothing</html>"), B::Answer, WrongReplyText},
      {"a marker without its end", Reply("<INPUT " + CoordField + "1 2 3"), B::Answer,
       NotFoundText},
      {"a closed connection", "", B::CloseAtOnce, WrongReplyText},
      {"a server that never answers", "", B::NeverAnswer, WrongReplyText},
      {"an oversized reply is cut", oversized, B::Answer, WrongReplyText},
  };
  for (const Case& c : cases) {
    LoopbackServer server(c.Reply, c.Behaviour);
    const LookupResult result = LookUpName("HD 1 typed", server.Host(), Quick());
    // Proves that the status comes from what the server did and not from a failed connection.
    EXPECT_TRUE(server.Connected()) << c.Name;
    // Holds even for the closed and the silent connection, so this flag does not promise that any
    // text arrived.
    EXPECT_TRUE(result.ReplyReceived) << c.Name;
    EXPECT_EQ(result.Outcome.Status, c.Status) << c.Name;
    if (c.Status.empty()) {
      EXPECT_EQ(result.Outcome.CoordinateText, "1 2 3+4 5 6") << c.Name;
    }
  }
}

// The timeout bounds the whole lookup, and a shell is told why nothing came: the reply's
// status stays "Wrong reply" as the window shows it.
TEST(LookUpName, TheTimeoutBoundsTheWholeLookupAndTheFailureIsNamed) {
  // The page at one byte per 20 ms takes seconds; the lookup may take 300 ms.
  LoopbackServer drip(Reply(Page("HD 1", "1 2 3+4 5 6")), LoopbackServer::Behaviour::Drip);
  const LookupResult dripped = LookUpName("HD 1 typed", drip.Host(), Quick());
  EXPECT_EQ(dripped.Failure, "timed out");
  EXPECT_EQ(dripped.Outcome.Status, WrongReplyText);

  LoopbackServer silent("", LoopbackServer::Behaviour::NeverAnswer);
  EXPECT_EQ(LookUpName("HD 1 typed", silent.Host(), Quick()).Failure, "timed out");

  int port = 0;
  {
    LoopbackServer gone("");
    port = gone.Port();
    FetchHttpText(gone.Host(), "/", true, Quick());
  }
  const std::string host = "127.0.0.1:" + std::to_string(port);
  EXPECT_EQ(LookUpName("R Leo", host, Quick()).Failure,
            "cannot connect to " + host + ": Connection refused");

  LoopbackServer answered(Reply(Page("HD 1", "1 2 3+4 5 6")));
  EXPECT_EQ(LookUpName("HD 1 typed", answered.Host(), Quick()).Failure, "");
}

// Only coordinates that the dialog reads, in range and printable, are taken from a reply.
TEST(ParseResolverReply, CoordinatesOutOfRangeOrNotPrintableAreAWrongReply) {
  const struct {
    std::string Coordinates;
    bool Usable;
  } cases[] = {
      {"09 47 33.48 +11 25 43.6", true},
      {"00 00 00.00 -90 00 00.0", true},
      {"23 59 59.99 +90 00 00.0", true},
      {"24 00 00.00 +11 25 43.6", false},
      {"-01 00 00.00 +11 25 43.6", false},
      {"09 47 33.48 +90 00 00.1", false},
      {"09 47 33.48 -91 00 00", false},
      {"no coordinates here", false},
      {"", false},
      {std::string("09 47 33.48 +11 25 43.6") + '\x1b', false},
      {std::string("09 47 33\0.48 +11 25 43.6", 23), false},
      {"1e5000 00 00 +11 25 43.6", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UsableCoordinateText(c.Coordinates), c.Usable) << c.Coordinates;
    const ReplyOutcome outcome = ParseResolverReply(Page("R Leo", c.Coordinates), "R Leo");
    EXPECT_EQ(outcome.Found(), c.Usable) << c.Coordinates;
    if (!c.Usable) {
      EXPECT_EQ(outcome.Status, WrongReplyText);
      EXPECT_EQ(outcome.CoordinateText, "");
      EXPECT_NE(outcome.Detail.find("unusable"), std::string::npos);
    }
  }
}

TEST(LookUpName, ARedirectToHttpsIsHandedBack) {
  LoopbackServer server(
      "HTTP/1.1 301 Moved Permanently\r\nLocation: https://simbad.example/simbad/sim-id?x\r\n\r\n");
  const LookupResult result = LookUpName("R Leo", server.Host(), Quick());
  // The target is only reported: the caller has to follow it, and until then the outcome reads as
  // a wrong reply because this answer carries no page.
  EXPECT_EQ(result.RedirectUrl, "https://simbad.example/simbad/sim-id?x");
  EXPECT_EQ(result.Outcome.Status, WrongReplyText);
  EXPECT_TRUE(result.ReplyReceived);
}

TEST(LookUpName, NoServerIsAWrongReply) {
  int port = 0;
  {
    // The server lives only inside this block; its port number is kept so that the lookup goes to
    // a port it has given up.
    LoopbackServer gone("");
    port = gone.Port();
    // Connect once so the server thread ends at once.
    FetchHttpText(gone.Host(), "/", true, Quick());
  }
  const LookupResult result = LookUpName("R Leo", "127.0.0.1:" + std::to_string(port), Quick());
  EXPECT_EQ(result.Outcome.Status, WrongReplyText);
}

TEST(FetchHttpText, HeadersStayUnlessStripped) {
  const std::string reply = Reply("body text");
  {
    LoopbackServer server(reply);
    // The third argument decides whether the head is removed; with false the text is the reply
    // byte for byte.
    EXPECT_EQ(FetchHttpText(server.Host(), "/p", false, Quick()).Text, reply);
  }
  {
    LoopbackServer server(reply);
    const FetchedText fetched = FetchHttpText(server.Host(), "/p", true, Quick());
    EXPECT_EQ(fetched.Text, "body text");
    EXPECT_FALSE(fetched.Cut);
  }
  {
    // A name is resolved, an address is not.
    LoopbackServer server(reply);
    EXPECT_EQ(FetchHttpText("localhost:" + std::to_string(server.Port()), "/p", true, Quick()).Text,
              "body text");
  }
}

TEST(FetchHttpText, TheLimitCutsTheReply) {
  FetchOptions options = Quick();
  // The limit counts the head as well: the ten bytes are "HTTP/1.1 2", and nothing of the body is
  // reached.
  options.MaxBytes = 10;
  LoopbackServer server(Reply("0123456789"));
  const FetchedText fetched = FetchHttpText(server.Host(), "/", false, options);
  EXPECT_TRUE(fetched.Cut);
  EXPECT_EQ(fetched.Text, "HTTP/1.1 2");
}

TEST(ResolveHostAddress, DottedDecimalOrError) {
  EXPECT_EQ(ResolveHostAddress("localhost"), "127.0.0.1");
  // Failure is reported as the word "error" in place of an address, so callers have to compare the
  // text.
  EXPECT_EQ(ResolveHostAddress(""), "error");
}

}  // namespace
}  // namespace zet::astro
