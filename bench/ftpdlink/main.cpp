// The FTP server engine under load: 27 sessions at once, each downloading a
// distinct file and uploading another (10 MiB each by default), from one
// Python ftplib process in active mode; then the same load against vsftpd in
// the same run. Every file is checked by its SHA-256; the total throughput
// of both servers is printed side by side. vsftpd needs root.
// Usage: bench_ftpdlink [MiB per file] [sessions]
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "test_application.h"
#include "win16test/testing.h"

namespace {

const char kClient[] = R"PY(
import ftplib, sys, threading, time
port, local, count = int(sys.argv[1]), sys.argv[2], int(sys.argv[3])
upload_dir, user, password = sys.argv[4], sys.argv[5], sys.argv[6]
errors, start = [], []
ready = threading.Barrier(count, action=lambda: start.append(time.monotonic()))
def session(i):
    try:
        f = ftplib.FTP()
        f.connect("127.0.0.1", port, timeout=300)
        f.set_pasv(False)
        f.login(user, password)
        ready.wait()
        with open("%s/d%02d.bin" % (local, i), "wb") as fh:
            f.retrbinary("RETR d%02d.bin" % i, fh.write, 65536)
        with open("%s/u%02d.bin" % (local, i), "rb") as fh:
            f.storbinary("STOR %su%02d.bin" % (upload_dir, i), fh, 65536)
        f.quit()
    except Exception as e:
        errors.append("session %d: %r" % (i, e))
        try:
            ready.abort()
        except Exception:
            pass
threads = [threading.Thread(target=session, args=(i,)) for i in range(count)]
for t in threads: t.start()
for t in threads: t.join()
elapsed = time.monotonic() - start[0] if start else 0
with open(local + "/result.txt", "w") as out:
    out.write("%f\n" % elapsed)
    for e in errors: out.write(e + "\n")
)PY";

struct Run {
  double seconds = 0;
  std::string errors;
  int bad_files = 0;
};

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

std::string Name(char kind, int i) {
  char name[16];
  std::snprintf(name, sizeof name, "%c%02d.bin", kind, i);
  return name;
}

// The client's directory: the files to upload, and the client script.
std::string MakeClientDir(int count, size_t bytes) {
  std::string dir = win16test::TempDir("bench-ftpd-client");
  chmod(dir.c_str(), 0755);
  for (int i = 0; i < count; ++i) win16test::WriteRandomFile(dir + "/" + Name('u', i), bytes, 1000 + i);
  std::ofstream(dir + "/client.py") << kClient;
  return dir;
}

void MakeServedFiles(const std::string& dir, int count, size_t bytes) {
  for (int i = 0; i < count; ++i) win16test::WriteRandomFile(dir + "/" + Name('d', i), bytes, 2000 + i);
}

// Checks every file moved, then removes the client's downloads.
int CheckFiles(const std::string& client, const std::string& served, const std::string& uploaded, int count) {
  int bad = 0;
  for (int i = 0; i < count; ++i) {
    std::string d = Name('d', i), u = Name('u', i);
    if (win16test::Sha256OfFile(client + "/" + d) != win16test::Sha256OfFile(served + "/" + d)) ++bad;
    if (win16test::Sha256OfFile(client + "/" + u) != win16test::Sha256OfFile(uploaded + "/" + u)) ++bad;
    std::filesystem::remove(client + "/" + d);
  }
  return bad;
}

Run ReadResult(const std::string& client) {
  Run run;
  std::istringstream in(ReadText(client + "/result.txt"));
  in >> run.seconds;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) run.errors += line + "\n";
  if (run.seconds <= 0 && run.errors.empty()) run.errors = "the client did not finish\n";
  return run;
}

win16test::PeerProcess StartClient(const std::string& client, int port, int count, const std::string& upload_dir,
                                   const std::string& user, const std::string& password) {
  std::filesystem::remove(client + "/result.txt");
  return win16test::PeerProcess({"/usr/bin/python3", client + "/client.py", std::to_string(port), client,
                                 std::to_string(count), upload_dir, user, password},
                                client);
}

// ---- The engine --------------------------------------------------------------
Run RunEngine(const std::string& client, int count, size_t bytes) {
  int port = win16test::FreePort();
  win16test::Session session({{"winsock", "portmap", "21:" + std::to_string(port)}});
  HINSTANCE library = LoadLibrary("FTPDLINK");
  Run run;
  if (library < 32 || !SERVERSTARTUP()) {
    run.errors = "the engine did not start\n";
    return run;
  }
  {
    ftpdtest::TestApplication app;
    app.AddAccount({"bench", "load"});
    app.ReserveSlots(30);
    std::string home = session.HostPath("FTP");
    MakeServedFiles(home, count, bytes);
    auto process = StartClient(client, port, count, "", "bench", "load");
    win16test::PumpUntil([&] { return !process.running(); }, 3600 * 1000);
    process.Wait(1000);
    run = ReadResult(client);
    run.bad_files = CheckFiles(client, home, home, count);
  }
  SERVERCLEANUP();
  FreeLibrary(library);
  return run;
}

// ---- vsftpd ------------------------------------------------------------------
Run RunVsftpd(const std::string& client, int count, size_t bytes) {
  Run run;
  if (geteuid() != 0) {
    run.errors = "vsftpd is started as root; run as root\n";
    return run;
  }
  std::string top = win16test::TempDir("bench-ftpd-vsftpd");
  chmod(top.c_str(), 0755);
  std::string root = top + "/srv", up = root + "/up", empty = top + "/empty";
  std::filesystem::create_directories(up);
  std::filesystem::create_directories(empty);
  chmod(root.c_str(), 0755);
  chmod(empty.c_str(), 0755);
  passwd* ftp = getpwnam("ftp");
  if (!ftp || chown(up.c_str(), ftp->pw_uid, ftp->pw_gid) != 0) {
    run.errors = "the system has no user 'ftp' for vsftpd's anonymous access\n";
    return run;
  }
  MakeServedFiles(root, count, bytes);
  int port = win16test::FreePort();
  std::ofstream(top + "/vsftpd.conf") << "listen=YES\nlisten_address=127.0.0.1\nlisten_port=" << port
                                      << "\nanonymous_enable=YES\nanon_root=" << root
                                      << "\nno_anon_password=YES\nwrite_enable=YES\nanon_upload_enable=YES\n"
                                         "anon_other_write_enable=YES\nlocal_enable=NO\nconnect_from_port_20=NO\n"
                                         "port_enable=YES\nmax_clients=100\nmax_per_ip=100\nsecure_chroot_dir="
                                      << empty << "\nseccomp_sandbox=NO\nbackground=NO\nftp_username=ftp\n";
  win16test::PeerProcess server({"/usr/sbin/vsftpd", top + "/vsftpd.conf"});
  if (!server.WaitForPort(port)) {
    run.errors = "vsftpd did not start\n";
    return run;
  }
  auto process = StartClient(client, port, count, "up/", "anonymous", "");
  process.Wait(3600 * 1000);
  run = ReadResult(client);
  run.bad_files = CheckFiles(client, root, up, count);
  server.Stop();
  std::error_code ec;
  std::filesystem::remove_all(top, ec);
  return run;
}

void Print(const char* server, const Run& run, int count, size_t bytes) {
  double mib = double(bytes) * 2 * count / (1024.0 * 1024.0);
  if (!run.errors.empty()) {
    std::printf("%-10s failed:\n%s", server, run.errors.c_str());
    return;
  }
  std::printf("%-10s %8.2f s  %9.1f MiB/s  %s\n", server, run.seconds, mib / run.seconds,
              run.bad_files ? (std::to_string(run.bad_files) + " files differ").c_str() : "all files intact");
}

}  // namespace

int main(int argc, char** argv) {
  size_t mib = argc > 1 ? size_t(std::atoi(argv[1])) : 10;
  int count = argc > 2 ? std::atoi(argv[2]) : 27;
  if (mib == 0 || count <= 0 || count > 29) {
    std::fprintf(stderr, "usage: bench_ftpdlink [MiB per file] [sessions, at most 29]\n");
    return 2;
  }
  size_t bytes = mib * 1024 * 1024;
  std::string client = MakeClientDir(count, bytes);
  std::printf("%d sessions at once over loopback, active mode, each downloading and uploading a distinct "
              "%zu MiB file (%zu MiB in all)\n",
              count, mib, mib * 2 * size_t(count));
  Run engine = RunEngine(client, count, bytes);
  Run vsftpd = RunVsftpd(client, count, bytes);
  std::printf("%-10s %10s  %15s\n", "server", "time", "throughput");
  Print("FTPDLINK", engine, count, bytes);
  Print("vsftpd", vsftpd, count, bytes);
  std::error_code ec;
  std::filesystem::remove_all(client, ec);
  bool ok = engine.errors.empty() && engine.bad_files == 0 && vsftpd.errors.empty() && vsftpd.bad_files == 0;
  return ok ? 0 : 1;
}
