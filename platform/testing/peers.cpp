// Free ports, files for transfers and peer processes for tests.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <thread>

#include "win16test/testing.h"

extern char** environ;

namespace win16test {

namespace {

// Whether a TCP port on 127.0.0.1 can be bound now (no listener, no
// connection lingering on it).
bool PortFree(int port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(uint16_t(port));
  bool ok = bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(fd);
  return ok;
}

// The ports to hand out: below the kernel's ephemeral range, from which
// outgoing connections (and servers binding port 0) take theirs.
std::pair<int, int> PortRange() {
  int low = 32768, high = 60999;
  if (FILE* f = fopen("/proc/sys/net/ipv4/ip_local_port_range", "re")) {
    if (fscanf(f, "%d %d", &low, &high) != 2) low = 32768, high = 60999;
    fclose(f);
  }
  if (low > 12000) return {10000, low - 1};
  return {high + 1, 65535};
}

int PeerNumber() {
  static std::atomic<int> next{0};
  return ++next;
}

}  // namespace

int FreePort() {
  // Each process starts at its own place in the range and never hands out a
  // port twice, so that parallel tests do not meet on one.
  static std::mutex lock;
  static int next = -1;
  std::lock_guard<std::mutex> guard(lock);
  auto [low, high] = PortRange();
  const int span = high - low + 1;
  if (next < 0) next = int((unsigned(getpid()) * 7919u) % unsigned(span));
  for (int tries = 0; tries < span; ++tries) {
    int port = low + next;
    next = (next + 1) % span;
    if (PortFree(port)) return port;
  }
  return -1;
}

void WriteRandomFile(const std::string& path, size_t count, unsigned seed) {
  std::mt19937_64 rng(seed);
  std::ofstream out(path, std::ios::binary);
  std::vector<char> block(65536);
  while (count > 0) {
    size_t n = std::min(count, block.size());
    for (size_t i = 0; i < n; i += 8) {
      uint64_t v = rng();
      memcpy(block.data() + i, &v, std::min<size_t>(8, n - i));
    }
    out.write(block.data(), std::streamsize(n));
    count -= n;
  }
}

std::string Sha256OfFile(const std::string& path) {
  std::string out;
  int pipefd[2];
  // Close-on-exec, so that a child another thread starts meanwhile does not
  // keep the pipe open and the read below waiting.
  if (pipe2(pipefd, O_CLOEXEC) != 0) return out;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipefd[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipefd[0]);
  const char* argv[] = {"sha256sum", "-b", path.c_str(), nullptr};
  pid_t pid;
  if (posix_spawnp(&pid, "sha256sum", &actions, nullptr, const_cast<char**>(argv), environ) == 0) {
    close(pipefd[1]);
    char buf[256];
    ssize_t n;
    while ((n = read(pipefd[0], buf, sizeof buf)) > 0) out.append(buf, size_t(n));
    int status;
    waitpid(pid, &status, 0);
  } else {
    close(pipefd[1]);
  }
  close(pipefd[0]);
  posix_spawn_file_actions_destroy(&actions);
  size_t space = out.find(' ');
  return space == std::string::npos ? "" : out.substr(0, space);
}

PeerProcess::PeerProcess(const std::vector<std::string>& argv, const std::string& workdir) {
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // Where the peer writes: a log of its own, never the test's output, so
  // that a peer outliving a crashed test cannot hold ctest's pipe open.
  std::string log = (std::filesystem::temp_directory_path() /
                     ("win16-peer-" + std::to_string(getpid()) + "-" + std::to_string(PeerNumber()) + ".log"))
                        .string();
  const pid_t test = getpid();
  pid_t pid = fork();
  if (pid == 0) {
    // The peer dies with the test that started it, however the test ends.
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != test) _exit(125);
    int devnull = open("/dev/null", O_RDONLY);
    int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (devnull < 0 || out < 0) _exit(124);
    dup2(devnull, 0);
    dup2(out, 1);
    dup2(out, 2);
    if (!workdir.empty() && chdir(workdir.c_str()) != 0) _exit(126);
    setpgid(0, 0);
    execvp(args[0], args.data());
    _exit(127);
  }
  log_ = log;
  // Also here: the child may not have run yet when Stop signals its group.
  if (pid > 0) setpgid(pid, pid);
  pid_ = pid;
}

PeerProcess::~PeerProcess() {
  Stop();
  if (!log_.empty()) unlink(log_.c_str());
}

PeerProcess::PeerProcess(PeerProcess&& other) noexcept
    : pid_(other.pid_), exit_code_(other.exit_code_), log_(std::move(other.log_)) {
  other.pid_ = -1;
  other.log_.clear();
}

std::string PeerProcess::Output() const {
  std::ifstream in(log_, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void PeerProcess::Reaped(int status) const {
  pid_ = -1;
  exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

PeerProcess& PeerProcess::operator=(PeerProcess&& other) noexcept {
  if (this != &other) {
    Stop();
    if (!log_.empty()) unlink(log_.c_str());
    pid_ = other.pid_;
    exit_code_ = other.exit_code_;
    log_ = std::move(other.log_);
    other.pid_ = -1;
    other.log_.clear();
  }
  return *this;
}

bool PeerProcess::running() const {
  if (pid_ <= 0) return false;
  int status;
  pid_t r = waitpid(pid_, &status, WNOHANG);
  if (r == pid_) Reaped(status);
  return r == 0;
}

int PeerProcess::Wait(int time_limit_ms) {
  if (pid_ <= 0) return exit_code_;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(time_limit_ms);
  for (;;) {
    int status;
    pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      Reaped(status);
      return exit_code_;
    }
    if (r < 0 || std::chrono::steady_clock::now() >= deadline) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void PeerProcess::Stop() {
  if (pid_ <= 0) return;
  kill(-pid_, SIGTERM);
  kill(pid_, SIGTERM);
  for (int i = 0; i < 200; ++i) {
    int status;
    if (waitpid(pid_, &status, WNOHANG) != 0) {
      pid_ = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(-pid_, SIGKILL);
  kill(pid_, SIGKILL);
  int status;
  waitpid(pid_, &status, 0);
  pid_ = -1;
}

bool PeerProcess::WaitForPort(int port, int time_limit_ms) const {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(time_limit_ms);
  while (std::chrono::steady_clock::now() < deadline) {
    if (!running()) return false;
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(uint16_t(port));
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(fd);
    if (ok) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

PeerProcess StartPyftpdlib(int port, const std::string& dir, const std::vector<FtpUser>& users, bool anonymous,
                           const std::string& extra_python) {
  std::string script =
      "import sys\n"
      "from pyftpdlib.authorizers import DummyAuthorizer\n"
      "from pyftpdlib.handlers import FTPHandler\n"
      "from pyftpdlib.servers import FTPServer\n"
      "a = DummyAuthorizer()\n";
  for (auto& u : users)
    script += "a.add_user(" + std::string("'") + u.name + "', '" + u.password + "', sys.argv[2], perm='elradfmwMT')\n";
  if (anonymous || users.empty()) script += "a.add_anonymous(sys.argv[2], perm='elradfmwMT')\n";
  script +=
      "h = FTPHandler\n"
      "h.authorizer = a\n"
      "h.permit_foreign_addresses = False\n"
      // A failed login answers at once: the tests of wrong passwords do not
      // wait the server's three seconds.
      "h.auth_failed_timeout = 0\n" +
      extra_python +
      "s = FTPServer(('127.0.0.1', int(sys.argv[1])), h)\n"
      "s.serve_forever()\n";
  PeerProcess p({"/usr/bin/python3", "-c", script, std::to_string(port), dir});
  if (!p.WaitForPort(port)) p.Stop();
  return p;
}

}  // namespace win16test
