// A scripted LPD server for the tests: listens on 127.0.0.1 on a free port
// and runs the test's script on each connection in a thread of its own, for
// what a real LPD will not do on demand (refuse, close early, answer late,
// stay silent). The script reads the client's bytes and answers.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "win16test/testing.h"

namespace lpdtest {

class LpdConnection {
 public:
  explicit LpdConnection(int fd) : fd_(fd) {}
  // Reads up to and with the next '\n' (empty at a close or after 10 s).
  std::string ReadLine() {
    std::string line;
    char c;
    while (Wait(10000) && ::recv(fd_, &c, 1, 0) == 1) {
      line += c;
      if (c == '\n') break;
    }
    return line;
  }
  // Reads exactly n bytes (fewer at a close or after 10 s).
  std::string Read(size_t n) {
    std::string data;
    char buffer[4096];
    while (data.size() < n && Wait(10000)) {
      ssize_t got = ::recv(fd_, buffer, std::min(sizeof buffer, n - data.size()), 0);
      if (got <= 0) break;
      data.append(buffer, size_t(got));
    }
    return data;
  }
  // True when the client sends nothing (and keeps the connection) for ms.
  bool QuietFor(int ms) {
    pollfd p{fd_, POLLIN, 0};
    return ::poll(&p, 1, ms) == 0;
  }
  // True when the client closes the connection within 10 s.
  bool ClosedByClient() {
    char c;
    return Wait(10000) && ::recv(fd_, &c, 1, 0) == 0;
  }
  // The close that ends the script resets the connection instead.
  void ResetOnClose() {
    linger hard{1, 0};
    setsockopt(fd_, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
  }
  void Send(const std::string& bytes) { ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
  int peer_port() const {
    sockaddr_in a{};
    socklen_t n = sizeof a;
    getpeername(fd_, reinterpret_cast<sockaddr*>(&a), &n);
    return ntohs(a.sin_port);
  }

 private:
  bool Wait(int ms) {
    pollfd p{fd_, POLLIN, 0};
    return ::poll(&p, 1, ms) == 1;
  }
  int fd_;
};

class ScriptedLpd {
 public:
  using Script = std::function<void(LpdConnection&)>;
  explicit ScriptedLpd(Script script) : script_(std::move(script)) {
    port_ = win16test::FreePort();
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int on = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(uint16_t(port_));
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listener_, 8) != 0) port_ = -1;
    thread_ = std::thread([this] { Serve(); });
  }
  ~ScriptedLpd() {
    stop_ = true;
    thread_.join();
    for (std::thread& t : sessions_) t.join();
    ::close(listener_);
  }
  int port() const { return port_; }
  int connections() const { return connections_; }
  // Waits until the script of every connection so far has ended, so that
  // what the scripts saw can be read; false after 15 s.
  bool WaitForScripts() {
    std::unique_lock<std::mutex> guard(lock_);
    return ended_changed_.wait_for(guard, std::chrono::seconds(15), [this] { return ended_ == connections_; });
  }

 private:
  void Serve() {
    while (!stop_) {
      pollfd p{listener_, POLLIN, 0};
      if (::poll(&p, 1, 20) != 1) continue;
      int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      ++connections_;
      sessions_.emplace_back([this, fd] {
        LpdConnection connection(fd);
        script_(connection);
        ::close(fd);
        std::lock_guard<std::mutex> guard(lock_);
        ++ended_;
        ended_changed_.notify_all();
      });
    }
  }
  Script script_;
  int port_ = -1;
  int listener_ = -1;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  std::mutex lock_;
  std::condition_variable ended_changed_;
  int ended_ = 0;
  std::thread thread_;
  std::vector<std::thread> sessions_;
};

}  // namespace lpdtest
