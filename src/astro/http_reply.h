#pragma once
// What an HTTP/1.0 reply is made of, taken apart on its text: the head, a chunked body, a
// redirect. The text comes from the network and is trusted in nothing.
#include <optional>
#include <string>
#include <string_view>

namespace zet::astro {

// The text after the first CR LF CR LF; empty when the head never ends.
std::string WithoutHeaders(std::string_view received);

// True when the head (before the first CR LF CR LF) has "Transfer-Encoding: chunked".
bool IsChunked(std::string_view received);

// The head with its CR LF CR LF, then the data of each chunk in order, up to the first chunk of
// size 0 (or a size line without a hexadecimal digit); a chunk extension after the digits is
// ignored and what follows the last chunk is dropped. A size beyond the text takes the rest.
std::string DecodeChunked(std::string_view received);

// The https address of a 301, 302, 303, 307 or 308 reply whose Location header names one.
std::optional<std::string> HttpsRedirect(std::string_view received);

}  // namespace zet::astro
