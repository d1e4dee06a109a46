// Throughput of the FTP client library over loopback: a 256 MiB binary file
// downloaded and uploaded through FTPLINK (active mode, as callers use it:
// ASYNCFTPRECVFILE / ASYNCFTPSENDFILE and their completion notices) and, in
// the same run against the same vsftpd, through curl in active mode.
// vsftpd is started here with its own configuration on a free port; it
// needs root. Usage: bench_ftplink [MiB] [rounds]
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <sstream>
#include <string>
#include <vector>

#include "ftplink/ftplink.h"
#include "win16test/testing.h"

// Times one file going down and up through FTPLINK and through curl, both against a single vsftpd
// set up by StartVsftpd. In each round main downloads with FTPLINK, uploads that download again,
// then does the same with curl, and compares every copy with the hash of the source. The FTPLINK
// calls are asynchronous: TimeTransfer clears the caller window, starts the call and waits for its
// notice, so one transfer runs at a time. Successful timings collect in four vectors, from which
// Report takes medians. FTPLINK keeps one login for all rounds, while curl connects anew for each
// transfer.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
// Both the transfer calls and the wait use this message number, which lies in the range from
// WM_USER up that programs may define for themselves.
constexpr UINT kNotify = WM_USER + 100;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The stream closes on return, so a program started next reads the complete file.
void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

// Runs a program without a shell, its standard output into a file; the exit status.
int RunTo(const std::vector<std::string>& argv, const std::string& out_path) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Opens the file as descriptor 1 in the child only; this program's own standard output is
  // untouched.
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> args;
  // The spawn call wants pointers to non-const characters but does not change them. They point
  // into argv, which outlives the call.
  for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  // This variant searches PATH, so the caller can name curl without a directory. An error comes
  // back as the return value.
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  // A program ended by a signal gives 128 plus its number, as a shell does: signal 9 becomes 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

struct Server {
  std::string top, root, up;
  int port = 0;
  win16test::PeerProcess process;
};

bool StartVsftpd(Server* server) {
  server->top = win16test::TempDir("bench-vsftpd");
  chmod(server->top.c_str(), 0755);
  // vsftpd refuses an anonymous root that its user can write to, so root keeps its owner and
  // uploads go to the up directory below it.
  server->root = server->top + "/srv";
  server->up = server->root + "/up";
  std::string empty = server->top + "/empty";
  std::filesystem::create_directories(server->up);
  std::filesystem::create_directories(empty);
  chmod(server->root.c_str(), 0755);
  chmod(empty.c_str(), 0755);
  if (passwd* ftp = getpwnam("ftp")) {
    // Without this change of owner the anonymous user could not store files in up.
    if (chown(server->up.c_str(), ftp->pw_uid, ftp->pw_gid) != 0) return false;
  } else {
    std::fprintf(stderr, "bench: the system has no user 'ftp' for vsftpd's anonymous access\n");
    return false;
  }
  server->port = win16test::FreePort();
  std::string conf = server->top + "/vsftpd.conf";
  // The configuration has to be on disk before the server starts. With background=NO vsftpd stays
  // the process held in server->process, which main stops at the end.
  WriteText(conf, "listen=YES\nlisten_address=127.0.0.1\nlisten_port=" + std::to_string(server->port) +
                      "\nanonymous_enable=YES\nanon_root=" + server->root +
                      "\nno_anon_password=YES\nwrite_enable=YES\nanon_upload_enable=YES\n"
                      "anon_other_write_enable=YES\nlocal_enable=NO\nconnect_from_port_20=NO\nport_enable=YES\n"
                      "secure_chroot_dir=" +
                      empty + "\nseccomp_sandbox=NO\nbackground=NO\nftp_username=ftp\n");
  server->process = win16test::PeerProcess({"/usr/sbin/vsftpd", conf});
  return server->process.WaitForPort(server->port);
}

// ---- FTPLINK --------------------------------------------------------------------

struct Link {
  // Borrowed: the window belongs to main and must outlive the link.
  win16test::CallerWindow* caller;
  // Main starts it at -1; LogIn fills it in.
  FtpHandle h;
};

bool LogIn(Link& link, int port) {
  if (!FTPGETHANDLE(&link.h)) return false;
  // The server listens on a free port instead of 21, so the port has to be set before the
  // connection is opened.
  FTPSETPORT(link.h, UINT(port));
  if (FTPOPENCONNECTION(link.h, "127.0.0.1", 0) != 0) return false;
  FtpResult r = FTPSENDUSERNAME(link.h, "anonymous");
  // The password goes out only when the server asks for one. A server that accepts the name alone
  // gives 0 at once, which also counts as logged in.
  if (r == FTPRES_NEED_PASSWORD) r = FTPSENDPASSWORD(link.h, "bench@");
  return r == 0;
}

// Seconds from the call to its completion notice; negative on failure.
double TimeTransfer(Link& link, bool upload, const char* local, const char* remote) {
  // Every transfer reports with the same message, so a notice left from an earlier one would end
  // this wait too soon.
  link.caller->Clear();
  auto start = Clock::now();
  // The two calls take their paths in opposite order, source first: local then remote to send,
  // remote then local to receive.
  if (upload)
    ASYNCFTPSENDFILE(link.h, local, remote, FTPTYPE_BINARY, link.caller->hwnd(), kNotify);
  else
    ASYNCFTPRECVFILE(link.h, remote, local, FTPTYPE_BINARY, link.caller->hwnd(), kNotify);
  auto notice = link.caller->WaitFor(kNotify, 600000);
  // Taken before the notice is examined, so that checking and printing stay out of the measured
  // time.
  auto end = Clock::now();
  // No notice within ten minutes is reported as -1; otherwise a wParam other than 0 is the failure
  // code shown.
  if (!notice || notice->wParam != 0) {
    std::fprintf(stderr, "bench: FTPLINK %s failed: %d\n", upload ? "upload" : "download",
                 notice ? int(notice->wParam) : -1);
    return -1;
  }
  return Seconds(end - start);
}

// ---- curl -------------------------------------------------------------------------

// Seconds of the transfer itself as curl reports it (from the moment the
// transfer is about to begin to its end); negative on failure.
double CurlTransfer(const Server& server, bool upload, const std::string& local, const std::string& remote) {
  std::string url = "ftp://127.0.0.1:" + std::to_string(server.port) + "/" + remote;
  std::string report = server.top + "/curl.out";
  // The two times go to standard output, which RunTo sends to the report file. The file data takes
  // its own way through -o or -T and does not mix with them.
  std::vector<std::string> argv = {"curl", "-s", "-S", "-P", "-", "-w", "%{time_pretransfer} %{time_total}"};
  if (upload) {
    argv.insert(argv.end(), {"-T", local, url});
  } else {
    argv.insert(argv.end(), {"-o", local, url});
  }
  if (RunTo(argv, report) != 0) {
    std::fprintf(stderr, "bench: curl %s failed\n", upload ? "upload" : "download");
    return -1;
  }
  double pretransfer = 0, total = 0;
  std::istringstream in(ReadText(report));
  in >> pretransfer >> total;
  // Connecting and logging in are subtracted because the FTPLINK session is already logged in when
  // its clock starts. A total of 1.30 with 0.05 before the transfer gives 1.25 seconds.
  return total - pretransfer;
}

// The vector must not be empty, here and in Median; main checks that before it calls Report.
double Best(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
// Takes a copy because sorting reorders it. With 3 values it returns the second, and with 4 the
// third, without averaging the middle two.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void Report(const char* what, double mib, const std::vector<double>& link, const std::vector<double>& curl) {
  // The shortest time is the highest rate. A 256 MiB file with a median of 0.5 seconds gives 512
  // MiB/s, and a ratio above 1 means FTPLINK was faster.
  double link_rate = mib / Median(link), curl_rate = mib / Median(curl);
  std::printf("%-9s FTPLINK %8.1f MiB/s (median of %zu, best %.1f)   curl %8.1f MiB/s (best %.1f)   ratio %.2f\n",
              what, link_rate, link.size(), mib / Best(link), curl_rate, mib / Best(curl), link_rate / curl_rate);
}

}  // namespace

int main(int argc, char** argv) {
  size_t mib = argc > 1 ? size_t(std::atoi(argv[1])) : 256;
  int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
  if (mib == 0 || rounds <= 0) {
    std::fprintf(stderr, "usage: bench_ftplink [MiB] [rounds]\n");
    return 2;
  }
  if (geteuid() != 0) {
    std::fprintf(stderr, "bench: vsftpd is started as root; run as root\n");
    return 1;
  }
  Server server;
  if (!StartVsftpd(&server)) {
    std::fprintf(stderr, "bench: vsftpd did not start\n");
    return 1;
  }
  std::string source = server.root + "/big.bin";
  win16test::WriteRandomFile(source, mib * 1024 * 1024, 2026);
  std::string source_sha = win16test::Sha256OfFile(source);

  win16test::Session session;
  // This is the host side of C:\BENCH, where the library writes its download, so it has to exist
  // before the first transfer.
  std::filesystem::create_directories(session.HostPath("BENCH"));
  HINSTANCE library = LoadLibrary("FTPLINK");
  // In the 16-bit API a result below 32 is an error code, not a handle.
  if (library < 32) {
    std::fprintf(stderr, "bench: FTPLINK did not load\n");
    return 1;
  }
  int failures = 0;
  {
    // The inner block destroys the caller window before the library is unloaded.
    win16test::CallerWindow caller;
    Link link{&caller, -1};
    if (!LogIn(link, server.port)) {
      std::fprintf(stderr, "bench: FTPLINK could not log in\n");
      return 1;
    }
    std::vector<double> link_down, link_up, curl_down, curl_up;
    std::string curl_local = server.top + "/curl-down.bin";
    for (int round = 0; round < rounds; ++round) {
      double t = TimeTransfer(link, false, "C:\\BENCH\\DOWN.BIN", "big.bin");
      // A failed transfer returns -1 and is left out, so the median may rest on fewer values than
      // there were rounds.
      if (t > 0) link_down.push_back(t);
      if (win16test::Sha256OfFile(session.HostPath("BENCH/DOWN.BIN")) != source_sha) {
        std::fprintf(stderr, "bench: FTPLINK's download differs from the server's file\n");
        ++failures;
      }
      std::string up_name = "up/ftplink" + std::to_string(round) + ".bin";
      // Sends the file just downloaded, so a damaged download makes the upload check fail as well
      // and counts twice.
      t = TimeTransfer(link, true, "C:\\BENCH\\DOWN.BIN", up_name.c_str());
      if (t > 0) link_up.push_back(t);
      if (win16test::Sha256OfFile(server.root + "/" + up_name) != source_sha) {
        std::fprintf(stderr, "bench: FTPLINK's upload differs from the local file\n");
        ++failures;
      }

      // Both programs take turns within a round, so a slow spell of the machine is less likely to
      // fall on just one of them.
      t = CurlTransfer(server, false, curl_local, "big.bin");
      if (t > 0) curl_down.push_back(t);
      if (win16test::Sha256OfFile(curl_local) != source_sha) ++failures;
      std::string curl_up_name = "up/curl" + std::to_string(round) + ".bin";
      t = CurlTransfer(server, true, curl_local, curl_up_name);
      if (t > 0) curl_up.push_back(t);
      if (win16test::Sha256OfFile(server.root + "/" + curl_up_name) != source_sha) ++failures;
      // Uploads are removed after their check, so disk use does not grow with the number of
      // rounds.
      std::filesystem::remove(server.root + "/" + up_name);
      std::filesystem::remove(server.root + "/" + curl_up_name);
    }
    FTPCLOSECONNECTION(link.h, 0);
    FTPRELEASEHANDLE(link.h);
    // Best and Median need at least one value; without this test an empty vector would be read out
    // of range.
    if (link_down.empty() || link_up.empty() || curl_down.empty() || curl_up.empty()) {
      std::fprintf(stderr, "bench: a transfer failed\n");
      return 1;
    }
    std::printf("%zu MiB binary file over loopback, vsftpd on port %d, active mode, %d rounds\n", mib, server.port,
                rounds);
    Report("download", double(mib), link_down, curl_down);
    Report("upload", double(mib), link_up, curl_up);
  }
  FreeLibrary(library);
  server.process.Stop();
  std::error_code ec;
  std::filesystem::remove_all(server.top, ec);
  // Copies that differ still let the report be printed, but they turn the exit status into 1.
  return failures ? 1 : 0;
}
