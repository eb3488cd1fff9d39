#pragma once
// The one https request of the program: the page the name service redirects its plain-HTTP
// query to, fetched with Qt Network's TLS. Blocks in a local event loop that takes no input.
#include <QString>
#include <cstddef>
#include <optional>
#include <string>

namespace zet::app {

// The body of the page; nullopt when it could not be had within `timeoutMs`, or was longer than
// `maxBytes`.
std::optional<std::string> FetchHttpsPage(const QString& url, int timeoutMs, std::size_t maxBytes);

}  // namespace zet::app
