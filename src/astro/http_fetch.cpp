#include "astro/http_fetch.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "astro/http_reply.h"

namespace zet::astro {
namespace {

// Owns the descriptor and closes it on every return path. Copying is deleted because two owners
// would close the same descriptor twice.
class Socket {
 public:
  Socket() : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {}
  ~Socket() {
    if (fd_ >= 0) ::close(fd_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  int Fd() const { return fd_; }

 private:
  int fd_;
};

// "name:port" -> name and port; a text without a valid port after its last ":" is all name.
void SplitHostPort(const std::string& host, std::string& name, int& port) {
  name = host;
  port = 80;
  const std::size_t colon = host.rfind(':');
  // The difference counts the colon too, so more than 6 means more than five digits. That bounds
  // the value at 99999 and the sum below cannot overflow an int.
  if (colon == std::string::npos || colon + 1 == host.size() || host.size() - colon > 6) return;
  int value = 0;
  for (std::size_t i = colon + 1; i < host.size(); ++i) {
    if (host[i] < '0' || host[i] > '9') return;
    value = value * 10 + (host[i] - '0');
  }
  if (value < 1 || value > 65535) return;
  name = host.substr(0, colon);
  port = value;
}

}  // namespace

std::string ResolveHostAddress(const std::string& hostName) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(hostName.c_str(), nullptr, &hints, &found) != 0 || found == nullptr)
    return "error";
  std::string address = "error";
  for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
    if (entry->ai_family != AF_INET || entry->ai_addr == nullptr) continue;
    // The address is stored in network byte order, so its bytes in memory are already a, b, c, d
    // on any machine.
    const auto* bytes = reinterpret_cast<const unsigned char*>(
        &reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr.s_addr);
    char text[16];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", bytes[0], bytes[1], bytes[2], bytes[3]);
    address = text;
    break;
  }
  ::freeaddrinfo(found);
  return address;
}

FetchedText FetchHttpText(const std::string& host, const std::string& path, bool stripHeaders,
                          const FetchOptions& options) {
  FetchedText result;
  // One deadline for the connection, the request and every receive: a server that drips bytes
  // cannot keep the lookup going.
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, options.TimeoutMs));
  auto leftMs = [&] {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<long long>(0, left.count()));
  };
  const auto cannotConnect = [&](const std::string& reason) {
    result.Failure = "cannot connect to " + host + ": " + reason;
    return result;
  };
  Socket socket;
  if (socket.Fd() < 0) return cannotConnect(std::strerror(errno));
  timeval timeout{};
  timeout.tv_sec = options.TimeoutMs / 1000;
  timeout.tv_usec = (options.TimeoutMs % 1000) * 1000;
  ::setsockopt(socket.Fd(), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);

  std::string name;
  int port = 80;
  SplitHostPort(host, name, port);
  const bool numeric = !name.empty() && name.back() >= '0' && name.back() <= '9';
  const std::string address = numeric ? name : ResolveHostAddress(name);
  sockaddr_in peer{};
  peer.sin_family = AF_INET;
  peer.sin_port = htons(static_cast<uint16_t>(port));
  if (::inet_pton(AF_INET, address.c_str(), &peer.sin_addr) != 1)
    return cannotConnect("no address for " + name);
  if (::connect(socket.Fd(), reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0) {
    // SO_SNDTIMEO ends a connection attempt with EINPROGRESS.
    if (errno == EINPROGRESS || errno == EAGAIN || errno == ETIMEDOUT) {
      result.Failure = "timed out";
      return result;
    }
    return cannotConnect(std::strerror(errno));
  }

  // The Host header carries the text passed in, not the address.
  const std::string request = "GET " + path + " HTTP/1.0\r\nHost: " + host + "\r\n\r\n";
  ::send(socket.Fd(), request.data(), request.size(), MSG_NOSIGNAL);

  std::string received;
  std::vector<char> buffer(32000);
  while (true) {
    pollfd ready{socket.Fd(), POLLIN, 0};
    const int polled = ::poll(&ready, 1, leftMs());
    if (polled < 0 && errno == EINTR) continue;
    if (polled == 0) {
      result.Failure = "timed out";
      break;
    }
    const ssize_t count = polled < 0 ? -1 : ::recv(socket.Fd(), buffer.data(), buffer.size(), 0);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) result.Failure = std::string("receive failed: ") + std::strerror(errno);
    if (count <= 0) break;
    const std::size_t room = options.MaxBytes - received.size();
    if (static_cast<std::size_t>(count) > room) {
      received.append(buffer.data(), room);
      result.Cut = true;
      break;
    }
    received.append(buffer.data(), static_cast<std::size_t>(count));
  }
  if (IsChunked(received)) received = DecodeChunked(received);
  result.Text = stripHeaders ? WithoutHeaders(received) : std::move(received);
  return result;
}

}  // namespace zet::astro
