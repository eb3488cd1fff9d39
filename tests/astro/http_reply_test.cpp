/*
 * Pins down how a raw HTTP reply is taken apart as plain text, with no network involved.
 * DecodeChunked joins the chunks behind an unchanged head, WithoutHeaders then cuts that head off,
 * and IsChunked and HttpsRedirect read the head alone. All of them depend on the first blank line
 * as the border between head and body.
 */
#include "astro/http_reply.h"

#include <gtest/gtest.h>

namespace zet::astro {
namespace {

// Ends with the blank line, so a test body can be appended directly.
const std::string Head = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";

TEST(DecodeChunked, ChunksAreJoinedAndTheHeadStays) {
  struct Case {
    const char* Name;
    std::string Body, Decoded;
  };
  // Sizes are hexadecimal in either case: a is 10 bytes and B is 11. Damaged input never raises an
  // error here; decoding keeps what it has gathered so far. In the last case the size 2 takes "ab"
  // and the next size line starts at once with 3, so the CR LF after a chunk is optional.
  const Case cases[] = {
      {"one chunk", "4\r\nabcd\r\n0\r\n\r\n", "abcd"},
      {"two chunks, hex sizes", "a\r\n0123456789\r\nB\r\nabcdefghijk\r\n0\r\n\r\n",
       "0123456789abcdefghijk"},
      {"an extension after the size", "3;name=value\r\nxyz\r\n0\r\n\r\n", "xyz"},
      {"what follows the last chunk is dropped", "2\r\nok\r\n0\r\ntrailer\r\n\r\nmore", "ok"},
      {"a size line without a digit ends it", "2\r\nok\r\nzz\r\nlost\r\n", "ok"},
      {"a size beyond the text takes the rest", "ff\r\nshort", "short"},
      {"a size too large for any number", "ffffffffffffffffffffffff\r\nrest", "rest"},
      {"no size line at all", "", ""},
      {"a chunk without its CR LF", "2\r\nab3\r\ncde\r\n0\r\n\r\n", "abcde"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeChunked(Head + c.Body), Head + c.Decoded) << c.Name;
    // Decoding must leave a head that WithoutHeaders can still find.
    EXPECT_EQ(WithoutHeaders(DecodeChunked(Head + c.Body)), c.Decoded) << c.Name;
  }
}

TEST(DecodeChunked, ATextWithoutTheEndOfItsHeadKeepsTheHeadAlone) {
  // The missing blank line is supplied, so the result is a complete head with an empty body.
  EXPECT_EQ(DecodeChunked("HTTP/1.1 200 OK\r\nX: y"), "HTTP/1.1 200 OK\r\nX: y\r\n\r\n");
}

TEST(WithoutHeaders, TheBodyIsWhatFollowsTheFirstBlankLine) {
  EXPECT_EQ(WithoutHeaders("HTTP/1.0 200 OK\r\nA: b\r\n\r\nbody\r\n\r\nmore"), "body\r\n\r\nmore");
  EXPECT_EQ(WithoutHeaders("HTTP/1.0 200 OK\r\n\r\n"), "");
  // Without a blank line everything counts as head, which leaves no body.
  EXPECT_EQ(WithoutHeaders("no head end\r\n"), "");
}

TEST(IsChunked, OnlyTheHeadCounts) {
  EXPECT_TRUE(IsChunked(Head));
  // Neither the case of the header's name and value nor extra blanks after the colon matter.
  EXPECT_TRUE(IsChunked("HTTP/1.1 200 OK\r\ntransfer-encoding:  Chunked\r\n\r\n"));
  EXPECT_FALSE(IsChunked("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nTransfer-Encoding: chunked"));
  EXPECT_FALSE(IsChunked("HTTP/1.1 200 OK\r\nTransfer-Encoding: identity\r\n\r\n"));
}

TEST(HttpsRedirect, ARedirectToHttpsIsFollowedNothingElse) {
  struct Case {
    const char* Reply;
    std::optional<std::string> Target;
  };
  // A target needs a redirecting status, an https address and a Location line inside the head. 304
  // is in the 3xx range but does not redirect. The third case has no blank line at its end and is
  // still accepted, whereas a Location after the blank line belongs to the body.
  const Case cases[] = {
      {"HTTP/1.1 301 Moved Permanently\r\nLocation: https://h.org/p?a=1\r\n\r\n",
       "https://h.org/p?a=1"},
      {"HTTP/1.0 302 Found\r\nServer: x\r\nlocation:https://h.org/\r\n\r\nbody", "https://h.org/"},
      {"HTTP/1.1 308 Permanent Redirect\r\nLocation: https://h.org/\r\n", "https://h.org/"},
      {"HTTP/1.1 301 Moved\r\nLocation: http://h.org/\r\n\r\n", std::nullopt},
      {"HTTP/1.1 200 OK\r\nLocation: https://h.org/\r\n\r\n", std::nullopt},
      {"HTTP/1.1 304 Not Modified\r\nLocation: https://h.org/\r\n\r\n", std::nullopt},
      {"HTTP/1.1 301 Moved\r\n\r\nLocation: https://h.org/\r\n", std::nullopt},
      {"Location: https://h.org/\r\n\r\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(HttpsRedirect(c.Reply), c.Target) << c.Reply;
}

}  // namespace
}  // namespace zet::astro
