/*
 * Takes a received HTTP reply apart by searching its text, without touching a socket. The head is
 * isolated first and headers are looked up only inside it, so a body that looks like a header
 * cannot mislead the checks. Views into the caller's text are used internally, while the public
 * functions return strings of their own. Missing separators are ordinary input here and lead to an
 * empty or shortened result.
 */
#include "astro/http_reply.h"

#include <cctype>
#include <cstdint>
#include <limits>

namespace zet::astro {
namespace {

constexpr std::string_view HeadEnd = "\r\n\r\n";
constexpr std::string_view LineEnd = "\r\n";

// A reply cut off before the blank line counts as all head, so its headers can still be examined.
std::string_view Head(std::string_view received) {
  const std::size_t end = received.find(HeadEnd);
  return end == std::string_view::npos ? received : received.substr(0, end);
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) !=
        std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

// The value of the header `name` (its first occurrence), blanks around it removed.
std::optional<std::string_view> HeaderValue(std::string_view head, std::string_view name) {
  std::size_t start = head.find(LineEnd);  // the status line is no header
  while (start != std::string_view::npos) {
    start += LineEnd.size();
    const std::size_t end = head.find(LineEnd, start);
    std::string_view line =
        head.substr(start, end == std::string_view::npos ? head.npos : end - start);
    // The colon must follow the name directly, so that a longer header name beginning with the
    // same letters does not match.
    if (StartsWithNoCase(line, name) && line.size() > name.size() && line[name.size()] == ':') {
      line.remove_prefix(name.size() + 1);
      while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
      while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
      return line;
    }
    // The head comes without its closing CR LF, so the last header has no line end; `end` is then
    // npos and the loop stops after that line.
    start = end;
  }
  return std::nullopt;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string WithoutHeaders(std::string_view received) {
  const std::size_t end = received.find(HeadEnd);
  if (end == std::string_view::npos) return {};
  return std::string(received.substr(end + HeadEnd.size()));
}

bool IsChunked(std::string_view received) {
  const std::optional<std::string_view> value = HeaderValue(Head(received), "Transfer-Encoding");
  return value && StartsWithNoCase(*value, "chunked");
}

// Alternates between a size line and that many bytes of data. For a body "3", "abc", "2", "de",
// "0", each followed by CR LF, it appends "abc" and "de" and stops at the zero.
std::string DecodeChunked(std::string_view received) {
  const std::size_t end = received.find(HeadEnd);
  std::string_view rest =
      end == std::string_view::npos ? std::string_view() : received.substr(end + HeadEnd.size());
  std::string output(Head(received));
  // Added even when the input had none, so that WithoutHeaders finds the body in the result as in
  // any other reply.
  output += HeadEnd;
  while (true) {
    const std::size_t lineEnd = rest.find(LineEnd);
    const std::string_view sizeLine = rest.substr(0, lineEnd);
    rest = lineEnd == std::string_view::npos ? std::string_view() : rest.substr(lineEnd + 2);
    std::size_t size = 0;
    for (char c : sizeLine) {
      const int digit = HexDigit(c);
      // The first character that is no digit ends the number: "1a;x=1" gives 1 * 16 + 10 = 26.
      if (digit < 0) break;
      // A size past any text just takes the rest; saturate rather than wrap.
      size = size > (std::numeric_limits<std::size_t>::max() >> 4)
                 ? std::numeric_limits<std::size_t>::max()
                 : size * 16 + digit;
    }
    // Ends a truncated reply as well: once `rest` is used up, the size line is empty and the size
    // stays 0.
    if (size == 0) break;
    const std::size_t taken = size < rest.size() ? size : rest.size();
    output += rest.substr(0, taken);
    rest.remove_prefix(taken);
    // The line end after the data belongs to no chunk. Left in place, it would read as an empty
    // size line and end the decoding early.
    if (rest.substr(0, 2) == LineEnd) rest.remove_prefix(2);
  }
  return output;
}

std::optional<std::string> HttpsRedirect(std::string_view received) {
  const std::string_view head = Head(received);
  const std::string_view statusLine = head.substr(0, head.find(LineEnd));
  if (!StartsWithNoCase(statusLine, "HTTP/")) return std::nullopt;
  const std::size_t blank = statusLine.find(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  // The three characters after the first blank: "HTTP/1.1 302 Found" gives "302". A shorter line
  // yields a shorter text, which matches none of the codes.
  const std::string_view code = statusLine.substr(blank + 1, 3);
  if (code != "301" && code != "302" && code != "303" && code != "307" && code != "308")
    return std::nullopt;
  const std::optional<std::string_view> location = HeaderValue(head, "Location");
  // A redirect to a plain http address or a relative path is not reported.
  if (!location || !StartsWithNoCase(*location, "https://")) return std::nullopt;
  return std::string(*location);
}

}  // namespace zet::astro
