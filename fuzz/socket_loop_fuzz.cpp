// The lookup's socket loop against a scripted peer on loopback: the first byte splits the rest
// into the pieces the peer sends (with short pauses), the second byte picks whether the peer
// closes, stalls or resets at the end. The fetch must end within its deadline, keep to its byte
// limit and give what it took for the page.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>

#include "astro/http_fetch.h"
#include "astro/name_lookup.h"

namespace {

int Listener(int& port) {
  static int listener = -1;
  static int boundPort = 0;
  if (listener < 0) {
    listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listener, 4) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      std::abort();
    boundPort = ntohs(address.sin_port);
  }
  port = boundPort;
  return listener;
}

void Serve(int listener, const std::uint8_t* data, std::size_t size) {
  pollfd ready{listener, POLLIN, 0};
  if (::poll(&ready, 1, 2000) <= 0) return;
  const int client = ::accept(listener, nullptr, nullptr);
  if (client < 0) return;
  const std::size_t piece = size > 0 ? data[0] % 64 + 1 : 1;
  const int ending = size > 1 ? data[1] % 3 : 0;
  for (std::size_t at = 2; at < size; at += piece) {
    const std::size_t count = std::min(piece, size - at);
    if (::send(client, data + at, count, MSG_NOSIGNAL) <= 0) break;
    if (at % 7 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  if (ending == 1) {
    // Stall: the fetch's deadline must end it.
    pollfd gone{client, POLLIN, 0};
    ::poll(&gone, 1, 400);
  } else if (ending == 2) {
    linger reset{1, 0};
    ::setsockopt(client, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
  }
  ::close(client);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zet::astro;
  int port = 0;
  const int listener = Listener(port);
  std::thread peer(Serve, listener, data, size);
  FetchOptions options;
  options.TimeoutMs = 100;
  options.MaxBytes = 2048;
  const auto start = std::chrono::steady_clock::now();
  const FetchedText fetched =
      FetchHttpText("127.0.0.1:" + std::to_string(port), "/p", size & 1, options);
  const auto took = std::chrono::steady_clock::now() - start;
  peer.join();
  // The deadline bounds the whole fetch, however the peer sends (with room for a loaded host).
  if (took > std::chrono::seconds(3)) std::abort();
  if (fetched.Text.size() > options.MaxBytes) std::abort();
  if (fetched.Cut && !fetched.Failure.empty() && fetched.Failure != "timed out") std::abort();
  (void)ParseResolverReply(fetched.Text, "R Leo");
  return 0;
}
