// A scripted LPD client for what lpr does not do on demand (a line split
// across packets, a close in the middle of a file, counts no client
// sends): a plain socket to the server on loopback, each step pumping the
// test's task so that the server runs meanwhile.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "win16test/testing.h"

namespace lprstest {

class RawClient {
 public:
  explicit RawClient(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    fcntl(fd_, F_SETFL, O_NONBLOCK);
  }
  ~RawClient() { Close(); }
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;
  bool connected() const { return connected_; }

  // Sends everything, pumping while the socket is full.
  bool Send(const std::string& bytes) {
    size_t done = 0;
    bool ok = win16test::PumpUntil([&] {
      while (done < bytes.size()) {
        ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return n < 0 && errno != EAGAIN && errno != EWOULDBLOCK;
        done += size_t(n);
      }
      return true;
    }, 60000);
    return ok && done == bytes.size();
  }
  // Reads until count bytes arrived in all or the server closed; what
  // arrived since the last Read.
  std::string Read(size_t count, int ms = 10000) {
    win16test::PumpUntil([&] {
      Drain();
      return closed_ || got_.size() >= count;
    }, ms);
    std::string r = got_.substr(0, count);
    got_.erase(0, r.size());
    return r;
  }
  // Waits for the server to close; everything it sent before.
  std::string ReadToClose(int ms = 10000) {
    win16test::PumpUntil([&] {
      Drain();
      return closed_;
    }, ms);
    std::string r = got_;
    got_.clear();
    return r;
  }
  bool closed() {
    Drain();
    return closed_;
  }
  void ShutdownWrite() { ::shutdown(fd_, SHUT_WR); }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  void Drain() {
    char buf[4096];
    for (;;) {
      ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
      if (n > 0) {
        got_.append(buf, size_t(n));
        continue;
      }
      if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) closed_ = true;
      return;
    }
  }
  int fd_ = -1;
  bool connected_ = false;
  bool closed_ = false;
  std::string got_;
};

// A whole job by the book: receive job, control file, data file.
inline std::string ControlFile(const std::string& user, const std::string& source, char format,
                               const std::string& data_name = "dfA001host") {
  return "Hhost\nP" + user + "\nN" + source + "\n" + format + data_name + "\nU" + data_name + "\n";
}

}  // namespace lprstest
