// The scripted FTP peer: a host thread over POSIX sockets.
#include "scripted_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

namespace scripted {

// Plays the server's side of an FTP session from a list of steps that the factory functions below
// build. The constructor opens a loopback listener and starts one thread that accepts clients;
// every accepted connection then walks the same step list on its own worker, with its own unread
// bytes, last PORT line and data socket. Received lines, the first failure and the data bytes are
// shared by all workers under one mutex. Waits are cut into short polls or tied to the condition
// variable, so that Stop can end the threads and join them.
Step Expect(const std::string& pattern) { return Step{Step::kExpect, pattern, {}, 0}; }
Step Send(const std::string& text) { return Step{Step::kSend, text, {}, 0}; }
Step SendPieces(const std::vector<std::string>& pieces, int ms_between) {
  return Step{Step::kSendPieces, "", pieces, ms_between};
}
Step Delay(int ms) { return Step{Step::kDelay, "", {}, ms}; }
Step Stall(int ms) { return Step{Step::kStall, "", {}, ms}; }
Step Close() { return Step{Step::kClose, "", {}, 0}; }
Step ConnectData() { return Step{Step::kConnectData, "", {}, 0}; }
Step SendData(const std::string& bytes) { return Step{Step::kSendData, bytes, {}, 0}; }
Step ReceiveData() { return Step{Step::kReceiveData, "", {}, 0}; }
Step CloseData() { return Step{Step::kCloseData, "", {}, 0}; }

namespace {

// Whole-line match with '*' for any run of characters and '?' for one.
bool GlobMatch(const char* pattern, const char* text) {
  if (*pattern == '\0') return *text == '\0';
  // The star first tries to match nothing, then takes one character and tries again. With "*"
  // against "1", the empty pattern does not match "1", so the star takes the "1" and both sides
  // end together.
  if (*pattern == '*') return GlobMatch(pattern + 1, text) || (*text && GlobMatch(pattern, text + 1));
  if (*text == '\0') return false;
  return (*pattern == '?' || *pattern == *text) && GlobMatch(pattern + 1, text + 1);
}

// Longest wait for one complete line, counted from the call of ReadLine and not from the last byte
// received.
constexpr int kLineWaitMs = 20000;

bool SendAllBytes(int fd, const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    // send may take only part of the bytes, so the loop goes on from what was sent. MSG_NOSIGNAL
    // turns a write to a closed peer into an error return; without it SIGPIPE could end the whole
    // test process.
    ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += size_t(n);
  }
  return true;
}

// "PORT h1,h2,h3,h4,p1,p2" -> a connected socket, or -1.
int ConnectToPort(const std::string& port_line) {
  unsigned h[4], p[2];
  size_t at = port_line.find(' ');
  // With no PORT line received yet the string is empty, has no blank and ends here.
  if (at == std::string::npos) return -1;
  if (std::sscanf(port_line.c_str() + at + 1, "%u,%u,%u,%u,%u,%u", &h[0], &h[1], &h[2], &h[3], &p[0], &p[1]) != 6)
    return -1;
  sockaddr_in to = {};
  to.sin_family = AF_INET;
  // The port comes as two decimal bytes, high one first: "4,1" gives 4 * 256 + 1 = 1025.
  to.sin_port = htons(uint16_t(p[0] * 256 + p[1]));
  to.sin_addr.s_addr = htonl((h[0] << 24) | (h[1] << 16) | (h[2] << 8) | h[3]);
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

bool Matches(const std::string& pattern, const std::string& line) { return GlobMatch(pattern.c_str(), line.c_str()); }

ScriptedServer::ScriptedServer(std::vector<Step> steps, int connections)
    : steps_(std::move(steps)), connections_(connections) {
  listen_fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  int one = 1;
  ::setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in at = {};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port; getsockname below reads back which one it was.
  at.sin_port = 0;
  ::bind(listen_fd_, reinterpret_cast<sockaddr*>(&at), sizeof at);
  ::listen(listen_fd_, 8);
  socklen_t length = sizeof at;
  ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&at), &length);
  port_ = ntohs(at.sin_port);
  // Started last, when the socket already listens and port_ is set, so a client may connect as
  // soon as the constructor returns.
  thread_ = std::thread([this] { Run(); });
}

ScriptedServer::~ScriptedServer() { Stop(); }

void ScriptedServer::Stop() {
  stop_ = true;
  changed_.notify_all();
  // The accept thread joins its workers before it ends, so after this join no thread uses the
  // listening socket or the members. A second call finds nothing to join or close, which lets the
  // destructor follow an explicit Stop.
  if (thread_.joinable()) thread_.join();
  if (listen_fd_ >= 0) ::close(listen_fd_);
  listen_fd_ = -1;
}

std::vector<std::string> ScriptedServer::lines() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return lines_;
}

std::string ScriptedServer::failure() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return failure_;
}

std::string ScriptedServer::data_received() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return data_;
}

bool ScriptedServer::SawLine(const std::string& pattern) const {
  std::lock_guard<std::mutex> guard(mutex_);
  for (const auto& line : lines_)
    if (Matches(pattern, line)) return true;
  return false;
}

bool ScriptedServer::WaitForLine(const std::string& pattern, int time_limit_ms) const {
  std::unique_lock<std::mutex> lock(mutex_);
  // The predicate runs with the mutex held and is tested before the first wait, so a line that
  // came earlier counts too.
  return changed_.wait_for(lock, std::chrono::milliseconds(time_limit_ms), [&] {
    for (const auto& line : lines_)
      if (Matches(pattern, line)) return true;
    return false;
  });
}

bool ScriptedServer::WaitForConnectionsDone(int count, int time_limit_ms) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, std::chrono::milliseconds(time_limit_ms), [&] { return done_.load() >= count; });
}

void ScriptedServer::Record(const std::string& line) {
  {
    std::lock_guard<std::mutex> guard(mutex_);
    lines_.push_back(line);
  }
  changed_.notify_all();
}

void ScriptedServer::Fail(const std::string& why) {
  std::lock_guard<std::mutex> guard(mutex_);
  // Later failures are often only consequences of the first, so the first one is kept.
  if (failure_.empty()) failure_ = why;
}

bool ScriptedServer::Sleep(int ms) {
  std::unique_lock<std::mutex> lock(mutex_);
  // wait_for returns the predicate's value: true when stopping, which the negation turns into
  // false, and false once the full time has passed.
  return !changed_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return stop_.load(); });
}

bool ScriptedServer::ReadLine(int fd, std::string& pending, std::string* line) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLineWaitMs);
  for (;;) {
    size_t end = pending.find('\n');
    if (end != std::string::npos) {
      *line = pending.substr(0, end);
      // Only one line is taken. If "USER u\r\nPWD\r\n" arrives in one packet, "PWD\r\n" stays in
      // pending for the next call.
      pending.erase(0, end + 1);
      if (!line->empty() && line->back() == '\r') line->pop_back();
      Record(*line);
      return true;
    }
    if (stop_ || std::chrono::steady_clock::now() > deadline) return false;
    pollfd p{fd, POLLIN, 0};
    // The 50 ms limit brings the loop back to the stop and deadline checks even when the client is
    // silent.
    if (::poll(&p, 1, 50) <= 0) continue;
    char buffer[4096];
    ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    pending.append(buffer, size_t(n));
  }
}

// Each accepted connection runs the script on a thread of its own, so that
// several clients can be served at once.
void ScriptedServer::Run() {
  std::vector<std::thread> workers;
  for (int served = 0; served < connections_ && !stop_; ++served) {
    int fd = -1;
    while (!stop_) {
      pollfd p{listen_fd_, POLLIN, 0};
      if (::poll(&p, 1, 50) > 0) {
        fd = ::accept(listen_fd_, nullptr, nullptr);
        if (fd >= 0) break;
      }
    }
    if (fd < 0) break;
    ++accepted_;
    workers.emplace_back([this, fd] {
      Serve(fd);
      // Counted after Serve has closed the socket, so WaitForConnectionsDone reports only
      // connections that are really closed on this side.
      ++done_;
      changed_.notify_all();
    });
  }
  // A std::thread destroyed while still joinable would terminate the process.
  for (auto& worker : workers) worker.join();
}

void ScriptedServer::Serve(int fd) {
  std::string pending;
  std::string last_port;
  int data_fd = -1;
  bool open = true;
  for (const Step& step : steps_) {
    if (stop_ || !open) break;
    switch (step.kind) {
      case Step::kExpect: {
        std::string line;
        if (!ReadLine(fd, pending, &line)) {
          Fail("no line for \"" + step.text + "\"");
          // The break below leaves only the switch; clearing open is what ends the script and also
          // skips the recording loop after it.
          open = false;
          break;
        }
        if (line.rfind("PORT ", 0) == 0) last_port = line;
        // A mismatch is noted but the script goes on, so the client still gets its answers and
        // does not hang until its time-out.
        if (!Matches(step.text, line)) Fail("line \"" + line + "\" does not match \"" + step.text + "\"");
        break;
      }
      case Step::kSend:
        SendAllBytes(fd, step.text);
        break;
      case Step::kSendPieces:
        for (size_t i = 0; i < step.pieces.size() && !stop_; ++i) {
          if (i > 0) Sleep(step.ms);
          SendAllBytes(fd, step.pieces[i]);
        }
        break;
      case Step::kDelay:
        Sleep(step.ms);
        break;
      case Step::kStall:
        // A negative time stands for a whole day, 86,400,000 ms, which still fits an int; Stop
        // wakes the sleep early.
        Sleep(step.ms >= 0 ? step.ms : 24 * 3600 * 1000);
        break;
      case Step::kClose:
        ::close(fd);
        // Marks the descriptor as gone, so the close at the end cannot hit a number the system has
        // since given to another socket.
        fd = -1;
        open = false;
        break;
      case Step::kConnectData:
        data_fd = ConnectToPort(last_port);
        if (data_fd < 0) Fail("cannot connect to " + last_port);
        break;
      case Step::kSendData:
        if (data_fd >= 0) SendAllBytes(data_fd, step.text);
        break;
      case Step::kReceiveData: {
        char buffer[8192];
        while (data_fd >= 0 && !stop_) {
          pollfd p{data_fd, POLLIN, 0};
          if (::poll(&p, 1, 50) <= 0) continue;
          ssize_t n = ::recv(data_fd, buffer, sizeof buffer, 0);
          // The peer's close marks the end of the data. This break leaves the while loop, and the
          // data socket stays open until a close step or the end of Serve.
          if (n <= 0) break;
          std::lock_guard<std::mutex> guard(mutex_);
          data_.append(buffer, size_t(n));
        }
        break;
      }
      case Step::kCloseData:
        if (data_fd >= 0) ::close(data_fd);
        data_fd = -1;
        break;
    }
  }
  // After the script: record what else comes until the client closes.
  std::string line;
  while (fd >= 0 && !stop_ && open) {
    if (!ReadLine(fd, pending, &line)) {
      // ReadLine gives up after a while without a line; keep listening
      // unless the client has closed.
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 0) > 0) {
        char probe;
        // MSG_PEEK leaves the byte in the socket for the next ReadLine; a result of 0 means the
        // client has closed.
        if (::recv(fd, &probe, 1, MSG_PEEK) <= 0) break;
      }
      continue;
    }
    if (line.rfind("PORT ", 0) == 0) last_port = line;
  }
  if (data_fd >= 0) ::close(data_fd);
  if (fd >= 0) ::close(fd);
}

}  // namespace scripted
