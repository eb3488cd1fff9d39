#pragma once
// One HTTP/1.0 GET over a plain TCP socket, and the host-name lookup it needs. Nothing else in
// the system opens a socket.
#include <string>

#include "astro/name_lookup.h"

namespace zet::astro {

struct FetchedText {
  std::string Text;
  bool Cut = false;  // the reply was longer than FetchOptions::MaxBytes
  // "timed out" or "cannot connect to HOST: reason" when the reply is not whole; else empty.
  std::string Failure;
};

// GET `path` from `host` ("name" or "name:port", port 80 by default; a name ending in a digit
// is a dotted IPv4 address). The whole fetch takes at most options.TimeoutMs, however slowly the
// server sends; the reply is read until the server closes, a receive fails, the time is up, or
// MaxBytes are in. A chunked
// reply is decoded; `stripHeaders` leaves the body alone. Empty when no connection was made.
FetchedText FetchHttpText(const std::string& host, const std::string& path, bool stripHeaders,
                          const FetchOptions& options = {});

// The first IPv4 address of the name, "a.b.c.d"; "error" when it has none.
std::string ResolveHostAddress(const std::string& hostName);

}  // namespace zet::astro
