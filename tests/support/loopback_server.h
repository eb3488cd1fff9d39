#pragma once
// A one-connection HTTP server on 127.0.0.1 for the lookup tests: it accepts one client, reads
// its request up to the blank line and answers as told. Every wait is bounded.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace zet::testing {

class LoopbackServer {
 public:
  // Drip: the reply one byte every 20 ms, until it is sent or the server stops.
  enum class Behaviour { Answer, CloseAtOnce, NeverAnswer, Drip };

  LoopbackServer(std::string reply, Behaviour behaviour = Behaviour::Answer)
      : reply_(std::move(reply)), behaviour_(behaviour) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname reads back.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listener_, 1) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      throw std::runtime_error("no loopback listener");
    port_ = ntohs(address.sin_port);
    // Started last, when port_ and listener_ are set and no later step of the constructor can
    // fail.
    thread_ = std::thread([this] { Serve(); });
  }
  ~LoopbackServer() {
    // Without the stop, a silent server would never leave Serve and join would hang.
    stop_ = true;
    thread_.join();
    ::close(listener_);
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  std::string Host() const { return "127.0.0.1:" + std::to_string(port_); }
  int Port() const { return port_; }
  // What the client sent; complete once the fetch has returned.
  std::string Request() const {
    while (!served_ && !stop_) std::this_thread::yield();
    return request_;
  }
  bool Connected() const { return connected_; }

 private:
  // Waits for `fd` to be readable for at most `ms`, in slices that notice a stop.
  bool Readable(int fd, int ms) {
    for (int waited = 0; waited < ms && !stop_; waited += 20) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 20) > 0) return true;
    }
    return false;
  }

  void Serve() {
    if (Readable(listener_, 5000)) {
      const int client = ::accept(listener_, nullptr, nullptr);
      if (client >= 0) {
        connected_ = true;
        std::string received;
        char buffer[4096];
        while (received.find("\r\n\r\n") == std::string::npos && received.size() < 65536 &&
               Readable(client, 2000)) {
          const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
          if (n <= 0) break;
          received.append(buffer, static_cast<std::size_t>(n));
        }
        request_ = received;
        if (behaviour_ == Behaviour::Answer) {
          std::size_t sent = 0;
          while (sent < reply_.size()) {
            const ssize_t n =
                ::send(client, reply_.data() + sent, reply_.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
          }
        }
        for (std::size_t sent = 0; behaviour_ == Behaviour::Drip && sent < reply_.size() && !stop_;
             ++sent) {
          if (::send(client, reply_.data() + sent, 1, MSG_NOSIGNAL) != 1) break;
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        served_ = true;
        if (behaviour_ == Behaviour::NeverAnswer)
          while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ::close(client);
      }
    }
    served_ = true;
  }

  std::string reply_;
  Behaviour behaviour_;
  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
  std::atomic<bool> stop_{false}, served_{false}, connected_{false};
  std::string request_;
};

}  // namespace zet::testing
