// The tests' main: before any thread starts, the tests run as the first
// process of a PID namespace of their own (so that every daemon they start
// ends with them, even one that changed its user and lost its parent-death
// signal), with a network namespace that has only loopback and a private
// mount namespace with its own /run, so that their NFS server reaches
// nothing of the host's.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <net/if.h>
#include <pwd.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "nfs_server.h"
#include "nfsdev/rpc_calls.h"
#include "win16test/testing.h"
#include "win16test/testing.h"

namespace nfstest {
namespace {

std::string& Problem() {
  static std::string problem = "not started";
  return problem;
}

std::string EnterNamespace() {
  if (unshare(CLONE_NEWNET | CLONE_NEWNS) != 0) return std::string("unshare: ") + strerror(errno);
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return std::string("mount --make-rprivate: ") + strerror(errno);
  // The PID namespace's own /proc (the sanitizers read it).
  if (mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) != 0)
    return std::string("mount /proc: ") + strerror(errno);
  int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  ifreq ifr{};
  std::strcpy(ifr.ifr_name, "lo");
  bool up = fd >= 0 && ioctl(fd, SIOCGIFFLAGS, &ifr) == 0 && (ifr.ifr_flags |= IFF_UP, ioctl(fd, SIOCSIFFLAGS, &ifr) == 0);
  if (fd >= 0) close(fd);
  if (!up) return "cannot bring up loopback";
  if (mount("tmpfs", "/run", "tmpfs", 0, "mode=755") != 0) return std::string("mount /run: ") + strerror(errno);
  mkdir("/run/rpcbind", 0755);
  if (passwd* rpc = getpwnam("_rpc")) {
    if (chown("/run/rpcbind", rpc->pw_uid, rpc->pw_gid) != 0) return "chown /run/rpcbind";
  }
  return "";
}

// A daemon that gets SIGKILL when the test process ends.
int Spawn(const std::vector<std::string>& argv, const std::string& output) {
  pid_t parent = getpid();
  pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(1);
    int out = open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (out >= 0) {
      dup2(out, 1);
      dup2(out, 2);
    }
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  return pid;
}

void Kill(int* pid) {
  if (*pid <= 0) return;
  kill(*pid, SIGTERM);
  kill(*pid, SIGCONT);  // a frozen daemon takes its SIGTERM
  for (int i = 0; i < 200; ++i) {
    if (waitpid(*pid, nullptr, WNOHANG) == *pid) {
      *pid = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(*pid, SIGKILL);
  waitpid(*pid, nullptr, 0);
  *pid = -1;
}

constexpr uint32_t kLoopback = 0x0100007F;  // 127.0.0.1 in network order

bool Answers(uint32_t program, uint32_t version, int protocol) {
  return win16::nfsdev::Ping(kLoopback, program, version, 0, protocol, 200) == win16::nfsdev::RpcResult::kAnswered;
}

// Waits for the daemon's answer (each try is an RPC call that waits up to
// 200 ms for it), at most limit_ms in all.
bool WaitForAnswer(uint32_t program, uint32_t version, int protocol, int limit_ms) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
  while (std::chrono::steady_clock::now() < until) {
    if (Answers(program, version, protocol)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

}  // namespace

const std::string& NamespaceProblem() { return Problem(); }

NfsServer::NfsServer(const std::string& export_dir) {
  work_ = win16test::TempDir("ganesha");
  log_ = work_ + "/ganesha.log";
  mkdir((work_ + "/recov").c_str(), 0755);
  std::ofstream conf(work_ + "/ganesha.conf");
  conf << "NFS_CORE_PARAM { NFS_Port = 2049; MNT_Port = 20048; Enable_NLM = false; Enable_RQUOTA = false;\n"
          "  Protocols = 3, 4; Enable_UDP = true; mount_path_pseudo = true;\n"
          "  Plugins_Dir = /usr/lib/x86_64-linux-gnu/ganesha; }\n"
          "NFSv4 { Graceless = true; RecoveryRoot = " << work_ << "/recov; Only_Numeric_Owners = true; }\n"
          "NFS_KRB5 { Active_krb5 = false; }\n"
          "EXPORT { Export_Id = 1; Path = " << export_dir << "; Pseudo = /export; Protocols = 3, 4; Transports = UDP, TCP;\n"
          "  SecType = sys, none; Squash = No_Root_Squash; Access_Type = None;\n"
          "  CLIENT { Clients = 127.0.0.1; Access_Type = RW; } FSAL { Name = VFS; } }\n";
  conf.close();
  rpcbind_ = Spawn({"/sbin/rpcbind", "-f", "-r"}, work_ + "/rpcbind.out");
  if (!WaitForAnswer(win16::nfsdev::kPortmapProgram, 2, win16::nfsdev::kProtocolUdp, 10000)) return;
  ganesha_ = Spawn({"/usr/bin/ganesha.nfsd", "-F", "-L", log_, "-p", work_ + "/ganesha.pid", "-f", work_ + "/ganesha.conf"},
                   work_ + "/ganesha.out");
  ready_ = WaitForAnswer(win16::nfsdev::kMountProgram, 3, win16::nfsdev::kProtocolUdp, 20000) &&
           WaitForAnswer(win16::nfsdev::kNfsProgram, 3, win16::nfsdev::kProtocolTcp, 20000);
}

NfsServer::~NfsServer() {
  Stop();
  std::error_code ec;
  std::filesystem::remove_all(work_, ec);
}

void NfsServer::Freeze() {
  if (ganesha_ > 0) kill(ganesha_, SIGSTOP);
  if (rpcbind_ > 0) kill(rpcbind_, SIGSTOP);
}

void NfsServer::Stop() {
  Kill(&ganesha_);
  Kill(&rpcbind_);
}

std::string ExportDir() {
  std::string dir = win16test::TempDir("export");
  std::filesystem::permissions(dir, std::filesystem::perms::all);
  return dir;
}

}  // namespace nfstest

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // The first process of the namespace only waits for the tests; when it
  // ends, the kernel ends whatever is left in the namespace.
  if (unshare(CLONE_NEWPID) == 0) {
    for (int level = 0; level < 2; ++level) {
      pid_t tests = fork();
      if (tests < 0) _exit(1);
      if (tests == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);  // the tests end with their starter
        continue;
      }
      int status = 0;
      while (waitpid(tests, &status, 0) < 0 && errno == EINTR) {
      }
      // _exit: no leak check here, whose thread could not start in a
      // namespace whose first process has gone.
      _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    }
  }
  nfstest::Problem() = nfstest::EnterNamespace();
  return RUN_ALL_TESTS();
}
