// The LPD print server under load, beside LPRng's lpd in the same run:
// LPRng's lpr sends 5 jobs of 10 MiB at once, then 1,000 small jobs (five
// clients one after another), to the three queues of each server; the
// time until every lpr is through (the jobs taken) and until every byte is
// in the printer ports' files (printed), and the processor time each
// server uses while it idles with no connection and no job. VNLPRS runs in
// a session of its own (build/bin/win), lpd in a private mount and process
// namespace over its own configuration; both need root.
// Usage: bench_vnlprs [MiB per big job] [small jobs] [idle seconds]
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Puts the same two print loads on two LPD servers in turn and measures how fast jobs are taken
// and printed and what each server costs at rest. RunVnlprs and RunLpd write a configuration that
// leads three queues to three files, start the server on a free port and wait until it accepts.
// Then they measure idle time, the load, idle time again and idle time beside a silent connection.
// Load drives lpr through Clients and judges printing by the size of the output files, not by
// their contents. Clients::Make must have run before either server is measured.
constexpr char kBuild[] = VANTREL_BUILD_DIR;

void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The address is zeroed, so bind asks for port 0 and the kernel picks a free one, which
// getsockname then reads. The socket is closed so that the server can bind the port.
int FreePort() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t n = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
  close(s);
  return ntohs(a.sin_port);
}

// This makes a real connection and closes it at once, so the server sees a client that sends
// nothing.
bool Accepts(int port) {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(uint16_t(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(s);
  return ok;
}

// A process without a shell, its output to log.
pid_t Spawn(const std::vector<std::string>& argv, const std::string& log,
            const std::vector<std::string>& env = {}) {
  pid_t pid = fork();
  if (pid == 0) {
    // Appending lets several runs share one log, as the two client scripts of a load do.
    int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd >= 0) {
      dup2(fd, 1);
      dup2(fd, 2);
    }
    // putenv keeps the pointer it is given. The strings live in the child's copy of memory, which
    // stays valid until exec.
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // Reached only when exec failed. _exit skips the exit handlers and the buffered output copied
    // from the parent, and 127 is what a shell gives for a command it cannot find.
    _exit(127);
  }
  return pid;
}

int Wait(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void Stop(pid_t pid) {
  kill(pid, SIGTERM);
  for (int i = 0; i < 50; ++i) {
    // waitpid gives 0 while the process still runs. After 50 rounds of 100 ms, about 5 seconds,
    // SIGKILL follows.
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  kill(pid, SIGKILL);
  // Collects the killed process, so that no zombie is left.
  waitpid(pid, nullptr, 0);
}

// User and system time (clock ticks) of a process and all its descendants.
long long TreeTicks(pid_t root) {
  std::map<int, int> parent;
  std::map<int, long long> ticks;
  DIR* proc = opendir("/proc");
  if (!proc) return 0;
  while (dirent* e = readdir(proc)) {
    int pid = atoi(e->d_name);
    // Entries of /proc that are not processes have names for which atoi gives 0.
    if (pid <= 0) continue;
    std::ifstream in("/proc/" + std::string(e->d_name) + "/stat");
    std::string all((std::istreambuf_iterator<char>(in)), {});
    // The command name stands in parentheses and may itself hold spaces or parentheses, so the
    // fields are counted from the last one. A process that ended meanwhile reads as empty text and
    // is skipped.
    size_t close_paren = all.rfind(')');
    if (close_paren == std::string::npos) continue;
    std::istringstream fields(all.substr(close_paren + 2));
    std::string state;
    long long ppid = 0, skip = 0, utime = 0, stime = 0;
    fields >> state >> ppid;
    // After the state and the parent come nine fields that are not needed; the user and system
    // times follow.
    for (int i = 0; i < 9; ++i) fields >> skip;
    fields >> utime >> stime;
    parent[pid] = int(ppid);
    ticks[pid] = utime + stime;
  }
  closedir(proc);
  long long sum = 0;
  for (auto& [pid, t] : ticks) {
    // Climbs from each process through its parents until it meets root. With root 500, child 510
    // and grandchild 520, the path 520, 510, 500 counts the grandchild. An unknown parent gives 0
    // and ends the climb.
    for (int p = pid; p > 1; p = parent.count(p) ? parent[p] : 0) {
      if (p == root) {
        sum += t;
        break;
      }
    }
  }
  return sum;
}

// A file that does not exist yet counts as empty, so a printer file can be polled before the first
// job creates it.
uintmax_t Size(const std::string& path) {
  std::error_code ec;
  uintmax_t n = fs::file_size(path, ec);
  return ec ? 0 : n;
}

struct Result {
  // Both times of a load start at the same moment, so the printed time includes the time taken.
  double big_taken = 0, big_printed = 0;      // seconds
  double small_taken = 0, small_printed = 0;
  // -1 stands for not measured.
  double idle_cpu_percent = -1;
  double silent_cpu_percent = -1;  // idle beside one open, silent connection
  int failures = 0;
  // Not empty when the server did not come up; Print then shows it in place of the figures.
  std::string note;
};

// The clients' side: LPRng's configuration and the files they send.
struct Clients {
  std::string dir;
  int big_mib = 10;
  int small_jobs = 1000;
  static constexpr size_t kSmall = 1024;

  void Make() {
    fs::create_directories(dir + "/etc");
    Write(dir + "/etc/lpd.conf", "printcap_path=" + dir + "/printcap\nlockfile=" + dir +
                                     "/lpd.lock\nunix_socket_path=off\nlpr_send_try=1\noriginate_port=\n");
    Write(dir + "/etc/lpd.perms", "DEFAULT ACCEPT\n");
    Write(dir + "/printcap", "");
    for (int i = 0; i < 5; ++i) {
      std::string data(size_t(big_mib) << 20, '\0');
      // A different start value gives each of the five files its own contents, the same from run
      // to run.
      unsigned x = 77u + unsigned(i);
      for (char& c : data) {
        x = x * 1103515245u + 12345u;
        // The high byte is used because the low bits of such a generator repeat after a short
        // period.
        c = char(x >> 24);
      }
      Write(dir + "/big" + std::to_string(i) + ".bin", data);
    }
    std::string small(kSmall, 's');
    Write(dir + "/small.bin", small);
  }
  // Runs a client script in LPRng's namespace; the number of failed lpr runs.
  int RunScript(const std::string& body) {
    std::string fail = dir + "/fail";
    // The file gets one line per failed lpr, so the lines of an earlier run must not be counted
    // again.
    fs::remove(fail);
    // The mount hides /etc/lprng only inside the namespace made by unshare. The commands in body
    // run in the background, and the closing wait keeps the script alive until the last one ends.
    std::string script = "mount --bind " + dir + "/etc /etc/lprng || exit 99\n" + body + "wait\n";
    pid_t pid = Spawn({"unshare", "-m", "sh", "-c", script}, dir + "/clients.log");
    Wait(pid);
    std::ifstream in(fail);
    int n = 0;
    std::string line;
    while (std::getline(in, line)) ++n;
    return n;
  }
  // Spreads clients over three queues: 0 to 4 become lpt1, lpt2, lpt3, lpt1 and lpt2. The text is
  // LPRng's form of queue, host and port.
  std::string Queue(int q, int port) const {
    return "lpt" + std::to_string(q % 3 + 1) + "@127.0.0.1%" + std::to_string(port);
  }
};

// Sends both loads to a server whose printers write out/<prefix>lptN.out;
// bytes_per_job is what a printed job adds beyond its data.
Result Load(Clients& c, int port, const std::string& out, pid_t server, size_t trailer) {
  Result r;
  // Adds up the three output files, so it does not matter which queue finishes first.
  auto printed = [&] {
    uintmax_t n = 0;
    for (int q = 1; q <= 3; ++q) n += Size(out + "/lpt" + std::to_string(q) + ".out");
    return n;
  };
  auto wait_printed = [&](uintmax_t want, Clock::time_point start) {
    // Gives up ten minutes after start and returns the elapsed time then too. The pause of 20 ms
    // is also the resolution of the printed times.
    while (printed() < want && Clock::now() - start < std::chrono::minutes(10))
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return std::chrono::duration<double>(Clock::now() - start).count();
  };
  std::string body;
  for (int i = 0; i < 5; ++i)
    body += "lpr -P '" + c.Queue(i, port) + "' -l " + c.dir + "/big" + std::to_string(i) + ".bin || echo f >> " +
            c.dir + "/fail &\n";
  // The output files keep what was printed before, so the target is the present size plus the new
  // jobs. With 10 MiB jobs and a trailer of 2, that adds 5 times 10485762, or 52428810 bytes.
  uintmax_t base = printed();
  auto start = Clock::now();
  r.failures += c.RunScript(body);
  // RunScript returns when the last lpr has ended, which is the moment the jobs count as taken.
  r.big_taken = std::chrono::duration<double>(Clock::now() - start).count();
  r.big_printed = wait_printed(base + 5 * ((uintmax_t(c.big_mib) << 20) + trailer), start);

  body.clear();
  // Each of the five clients sends a fifth, so 1,000 jobs make 200 in a row per client. Main keeps
  // the number a multiple of five.
  int per = c.small_jobs / 5;
  for (int w = 0; w < 5; ++w)
    body += "(i=0; while [ $i -lt " + std::to_string(per) + " ]; do lpr -P '" + c.Queue(w, port) + "' -l " + c.dir +
            "/small.bin || echo f >> " + c.dir + "/fail; i=$((i+1)); done) &\n";
  base = printed();
  start = Clock::now();
  r.failures += c.RunScript(body);
  r.small_taken = std::chrono::duration<double>(Clock::now() - start).count();
  // With 1,000 jobs of 1024 bytes and a trailer of 2, the files have to grow by 1026000 bytes.
  r.small_printed = wait_printed(base + uintmax_t(per * 5) * (Clients::kSmall + trailer), start);
  (void)server;
  return r;
}

// The same with a client connected that sends nothing: a server that
// polls its connections must still wait rather than spin.
double SilentCpu(pid_t server, int port, int seconds);

double IdleCpu(pid_t server, int seconds) {
  long long before = TreeTicks(server);
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  long long after = TreeTicks(server);
  // Ticks become seconds, then a share of one core: 5 ticks at 100 per second over 10 seconds give
  // 0.5 percent. Several busy cores can bring it above 100.
  return 100.0 * double(after - before) / double(sysconf(_SC_CLK_TCK)) / seconds;
}

double SilentCpu(pid_t server, int port, int seconds) {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(uint16_t(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The socket stays open during the whole measurement and is closed after it. A refused
  // connection gives -1.
  double cpu = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 ? IdleCpu(server, seconds) : -1;
  close(s);
  return cpu;
}

Result RunVnlprs(Clients& c, const std::string& top, int idle_seconds) {
  std::string root = top + "/vnlprs-root", out = top + "/vnlprs-out";
  fs::create_directories(root + "/WINDOWS");
  fs::create_directories(out);
  int port = FreePort();
  // Port 515 of the print server is paired with the free port that lpr is told to use.
  std::string ini = "[clock]\nspeed=1\n\n[winsock]\nportmap=515:" + std::to_string(port) +
                    "\n\n[devices]\nEpson FX-80=raw,LPT1:,LPT2:,LPT3:\n\n[ports]\n";
  for (int q = 1; q <= 3; ++q) ini += "LPT" + std::to_string(q) + "=" + out + "/lpt" + std::to_string(q) + ".out\n";
  Write(root + "/WINDOWS/WIN16.INI", ini + "\n[drives]\n");
  pid_t server = Spawn({std::string(kBuild) + "/bin/win", "--root", root, "VNLPRS"}, top + "/vnlprs.log",
                       {"WIN16_MODULES=" + std::string(kBuild) + "/modules"});
  Result r;
  // Waits up to about 30 seconds for the server to accept, and the test below tells which way the
  // loop ended.
  for (int i = 0; i < 300 && !Accepts(port); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  if (!Accepts(port)) {
    r.note = "VNLPRS did not come up (see " + top + "/vnlprs.log)";
    Stop(server);
    return r;
  }
  // Idle with nothing to do, then under load, then idle again.
  double fresh = IdleCpu(server, idle_seconds);
  r = Load(c, port, out, server, 2);  // each job ends in CR FF
  // The higher of the two idle figures is kept, so work that goes on after the load shows up. Load
  // returned a whole new Result, which is why this is set afterwards.
  r.idle_cpu_percent = std::max(fresh, IdleCpu(server, idle_seconds));
  r.silent_cpu_percent = SilentCpu(server, port, idle_seconds);
  Stop(server);
  return r;
}

Result RunLpd(Clients& c, const std::string& top, int idle_seconds) {
  std::string t = top + "/lpd", out = top + "/lpd-out";
  fs::create_directories(t + "/etc");
  fs::create_directories(out);
  int port = FreePort();
  Write(t + "/etc/lpd.conf", "lpd_listen_port=" + std::to_string(port) + "\nprintcap_path=" + t +
                                 "/printcap\nlpd_printcap_path=" + t + "/printcap\nlockfile=" + t +
                                 "/lpd.lock\nperms_path=" + t + "/etc/lpd.perms\nunix_socket_path=off\n");
  Write(t + "/etc/lpd.perms", "DEFAULT ACCEPT\n");
  std::string printcap;
  for (int q = 1; q <= 3; ++q) {
    std::string name = "lpt" + std::to_string(q);
    fs::create_directories(t + "/spool/" + name);
    // The output files are created now so that the permission changes below reach them before lpd
    // opens them.
    Write(out + "/" + name + ".out", "");
    // The entry suppresses banner pages and form feeds and lifts the size limit. A printed job is
    // then exactly its data, which is why Load gets a trailer of 0.
    printcap += name + ":\\\n  :sd=" + t + "/spool/" + name + ":\\\n  :lp=" + out + "/" + name +
                ".out:\\\n  :sh:sf:mx=0:\n";
  }
  Write(t + "/printcap", printcap);
  // The iterator below visits what lies inside t but not t itself. The rights are opened wide so
  // that lpd can use its spool under whatever account it runs.
  fs::permissions(t, fs::perms::all, fs::perm_options::add);
  for (auto& e : fs::recursive_directory_iterator(t)) fs::permissions(e.path(), fs::perms::all);
  for (auto& e : fs::directory_iterator(out)) fs::permissions(e.path(), fs::perms::all);
  fs::permissions(out, fs::perms::all);
  // The namespace's first process ends every lpd process when unshare is told to stop.
  pid_t server = Spawn({"unshare", "-m", "-p", "--kill-child=TERM", "sh", "-c",
                        "mount --bind " + t + "/etc /etc/lprng || exit 1; trap 'kill -KILL -1; exit 0' TERM; "
                        "/usr/sbin/lpd -F -p " + std::to_string(port) + " -P off & wait"},
                       top + "/lpd.log");
  Result r;
  for (int i = 0; i < 150 && !Accepts(port); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  if (!Accepts(port)) {
    r.note = "lpd did not come up (see " + top + "/lpd.log)";
    Stop(server);
    return r;
  }
  double fresh = IdleCpu(server, idle_seconds);
  r = Load(c, port, out, server, 0);
  r.idle_cpu_percent = std::max(fresh, IdleCpu(server, idle_seconds));
  r.silent_cpu_percent = SilentCpu(server, port, idle_seconds);
  Stop(server);
  return r;
}

void Print(const char* name, const Result& r, const Clients& c) {
  if (!r.note.empty()) {
    printf("%-8s %s\n", name, r.note.c_str());
    return;
  }
  // Five big jobs make one load, so the default of 10 MiB gives 50 MiB.
  double big = 5.0 * c.big_mib;
  printf("%-8s 5 x %d MiB: taken in %6.2f s (%6.1f MiB/s), printed in %6.2f s (%6.1f MiB/s)\n", name, c.big_mib,
         r.big_taken, big / r.big_taken, r.big_printed, big / r.big_printed);
  printf("%-8s %d small jobs: taken in %6.2f s (%6.1f jobs/s), printed in %6.2f s\n", name, c.small_jobs,
         r.small_taken, c.small_jobs / r.small_taken, r.small_printed);
  printf("%-8s idle: %.2f %% of one core, %.2f %% with a silent connection open; failed lpr runs: %d\n", name,
         r.idle_cpu_percent, r.silent_cpu_percent, r.failures);
}

}  // namespace

int main(int argc, char** argv) {
  if (geteuid() != 0) {
    fprintf(stderr, "bench_vnlprs: LPRng's clients and lpd run in namespaces of their own; run as root\n");
    return 1;
  }
  // An ignored signal stays ignored across fork and exec, so the servers and clients started here
  // inherit this.
  signal(SIGPIPE, SIG_IGN);
  // The process id keeps two runs at the same time out of each other's files.
  std::string top = (fs::temp_directory_path() / ("bench-vnlprs-" + std::to_string(getpid()))).string();
  fs::create_directories(top);
  Clients c;
  c.dir = top + "/clients";
  if (argc > 1) c.big_mib = std::max(1, atoi(argv[1]));
  // Rounds down to a multiple of five, with five as the least: 1003 becomes 1000 and 3 becomes 5.
  if (argc > 2) c.small_jobs = std::max(5, atoi(argv[2]) / 5 * 5);
  int idle = argc > 3 ? std::max(1, atoi(argv[3])) : 10;
  c.Make();
  // One server is stopped before the other starts, so they do not compete for the machine.
  Result vn = RunVnlprs(c, top, idle);
  Result lpd = RunLpd(c, top, idle);
  Print("VNLPRS", vn, c);
  Print("lpd", lpd, c);
  std::error_code ec;
  fs::remove_all(top, ec);
  // Only a server that did not come up makes the status 1; failed lpr runs appear in the printed
  // lines.
  return vn.note.empty() && lpd.note.empty() ? 0 : 1;
}
