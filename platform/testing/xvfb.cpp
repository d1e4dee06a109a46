// Xvfb started for a test: it writes its display number to a pipe once it
// accepts connections, so nothing waits for a fixed time.
#include "win16test/xvfb.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace win16test {
namespace {

// Runs a private X server as a child process for the life of an Xvfb object. The PATH search comes
// first, so a missing program gets its own message. The constructor then forks, hands the child
// the write end of a pipe and reads the display number from the other end until a newline or the
// time limit. display_ is filled only on success, so ok() stays false after each early return, and
// the destructor stops a child that was started even then.
bool OnPath(const char* name) {
  const char* path = getenv("PATH");
  std::string all = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= all.size()) {
    size_t end = all.find(':', start);
    if (end == std::string::npos) end = all.size();
    std::string candidate = all.substr(start, end - start) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

Xvfb::Xvfb(int width, int height, int time_limit_ms) {
  if (!OnPath("Xvfb")) {
    why_ = "Xvfb is not installed (Debian package xvfb)";
    return;
  }
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    why_ = "no pipe";
    return;
  }
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent ended before prctl took effect, no death signal would come; a changed parent
    // id reveals that.
    if (getppid() != parent) _exit(127);
    int fd = dup(fds[1]);  // without close-on-exec
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0), dup2(null, 1), dup2(null, 2);
    std::string number = std::to_string(fd);
    execlp("Xvfb", "Xvfb", "-displayfd", number.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
           "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  // While the parent held this end open, the read below could not see end-of-file when Xvfb exits
  // early.
  close(fds[1]);
  if (pid_ < 0) {
    close(fds[0]);
    why_ = "cannot start Xvfb";
    return;
  }
  std::string got;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(time_limit_ms);
  while (got.find('\n') == std::string::npos) {
    long left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) break;
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, int(left)) <= 0) break;
    char buffer[32];
    ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, size_t(n));
  }
  close(fds[0]);
  size_t end = got.find('\n');
  if (end == std::string::npos || end == 0) {
    why_ = "Xvfb did not come up";
    return;
  }
  // "99\n" becomes ":99".
  display_ = ":" + got.substr(0, end);
}

Xvfb::~Xvfb() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  // About two seconds (200 times 10 ms) for a normal exit before SIGKILL.
  for (int i = 0; i < 200; ++i) {
    if (waitpid(pid_, &status, WNOHANG) == pid_) return;
    usleep(10000);
  }
  kill(pid_, SIGKILL);
  waitpid(pid_, &status, 0);
}

}  // namespace win16test
