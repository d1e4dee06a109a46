// The FTP server engine under load: 27 sessions at once, each downloading a
// distinct file and uploading another (10 MiB each by default), from one
// Python ftplib process in active mode; then the same load against vsftpd in
// the same run. Every file is checked by its SHA-256; the total throughput
// of both servers is printed side by side. Then a single download with curl
// (active mode) of one larger file from each server. vsftpd needs root.
// Usage: bench_ftpdlink [MiB per file] [sessions] [MiB of the single file]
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

// Puts the same transfer load on two FTP servers, one after the other, and compares their speed.
// RunEngine and RunVsftpd each start a server, place the files to download, run the Python script
// in kClient and gather the outcome in a Run. The script reports through result.txt, which
// ReadResult parses before CheckFiles compares the hashes. Both runs share the client directory
// that main makes, so old results and downloads are deleted between them and cannot pass for those
// of the second server. The curl download follows the parallel load, so the two measurements do
// not overlap.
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
  // Counted from the moment the last session has logged in and the script's barrier opens until
  // the last thread ends, so connecting and logging in are left out.
  double seconds = 0;
  // Lines that end in a newline. If it is not empty, Print shows it in place of the load's
  // figures.
  std::string errors;
  // Counts directions, not sessions: a session whose download and upload both differ adds two.
  int bad_files = 0;
  double single_mib_per_second = 0;  // the single curl download
  std::string single_errors;
};

constexpr char kSingleName[] = "single.bin";

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

// Has to match the names the script builds with d%02d.bin and u%02d.bin: 'd' and 3 give d03.bin.
std::string Name(char kind, int i) {
  char name[16];
  std::snprintf(name, sizeof name, "%c%02d.bin", kind, i);
  return name;
}

// The client's directory: the files to upload, and the client script.
std::string MakeClientDir(int count, size_t bytes) {
  std::string dir = win16test::TempDir("bench-ftpd-client");
  chmod(dir.c_str(), 0755);
  // Uploads take the numbers from 1000 and served files those from 2000, so with at most 29
  // sessions no two files of a run share one.
  for (int i = 0; i < count; ++i) win16test::WriteRandomFile(dir + "/" + Name('u', i), bytes, 1000 + i);
  // The temporary stream is closed at the end of the statement, so the script is complete on disk
  // before Python opens it.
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
    // A download is compared with the served file it came from, an upload with what the server
    // stored under the same name.
    if (win16test::Sha256OfFile(client + "/" + d) != win16test::Sha256OfFile(served + "/" + d)) ++bad;
    if (win16test::Sha256OfFile(client + "/" + u) != win16test::Sha256OfFile(uploaded + "/" + u)) ++bad;
    // The next server's run writes the same names, and a leftover would match even if that
    // download failed. The upload sources stay because both runs send them.
    std::filesystem::remove(client + "/" + d);
  }
  return bad;
}

Run ReadResult(const std::string& client) {
  Run run;
  std::istringstream in(ReadText(client + "/result.txt"));
  in >> run.seconds;
  std::string line;
  // Reading the number stops before its newline. This call takes the rest of that line; without it
  // the loop would add an empty line to errors and a good run would count as failed.
  std::getline(in, line);
  while (std::getline(in, line)) run.errors += line + "\n";
  // A missing or empty result.txt leaves seconds at 0 and no error lines. When the script did
  // report errors, its own text is kept.
  if (run.seconds <= 0 && run.errors.empty()) run.errors = "the client did not finish\n";
  return run;
}

// The arguments follow the order in which the script reads sys.argv. upload_dir is put straight
// before the file name, so it is either empty or ends in a slash: "up/" gives up/u03.bin.
win16test::PeerProcess StartClient(const std::string& client, int port, int count, const std::string& upload_dir,
                                   const std::string& user, const std::string& password) {
  std::filesystem::remove(client + "/result.txt");
  return win16test::PeerProcess({"/usr/bin/python3", client + "/client.py", std::to_string(port), client,
                                 std::to_string(count), upload_dir, user, password},
                                client);
}

// Downloads the single file with curl in active mode to /dev/null; its
// speed in MiB/s, or 0 with the reason in errors.
double CurlDownload(int port, const std::string& user, const std::string& password, size_t bytes,
                    const std::string& work, std::string* errors) {
  std::string out = work + "/curl.txt";
  std::filesystem::remove(out);
  // With exec the shell turns into curl, so the process waited for below is curl itself. The
  // option -P - asks for active mode with the address of the control connection. User and password
  // stand between single quotes and must not contain one.
  std::string command = "exec /usr/bin/curl -sS --max-time 600 -P - -u '" + user + ":" + password +
                        "' -o /dev/null -w '%{size_download} %{time_total}\\n' ftp://127.0.0.1:" +
                        std::to_string(port) + "/" + kSingleName + " > " + out;
  win16test::PeerProcess curl({"/bin/sh", "-c", command}, work);
  // The engine runs inside this process, so the wait goes through PumpUntil. The limit equals
  // curl's own --max-time of 600 seconds.
  win16test::PumpUntil([&] { return !curl.running(); }, 600 * 1000);
  int status = curl.Wait(1000);
  std::istringstream in(ReadText(out));
  double size = 0, seconds = 0;
  in >> size >> seconds;
  // The size check catches a transfer that ended short, and the check on seconds protects the
  // division below. For example, 524288000 bytes in 2 seconds give 250 MiB/s.
  if (status != 0 || size != double(bytes) || seconds <= 0) {
    *errors = "curl exited with " + std::to_string(status) + " after " + std::to_string(size) + " bytes\n";
    return 0;
  }
  return size / seconds / (1024.0 * 1024.0);
}

// ---- The engine --------------------------------------------------------------
Run RunEngine(const std::string& client, int count, size_t bytes, size_t single_bytes) {
  int port = win16test::FreePort();
  // The engine's port 21 is paired with the free port, which is the one the clients connect to.
  win16test::Session session({{"winsock", "portmap", "21:" + std::to_string(port)}});
  HINSTANCE library = LoadLibrary("FTPDLINK");
  Run run;
  // In the 16-bit API a LoadLibrary result below 32 is an error code. SERVERSTARTUP is called only
  // after a successful load.
  if (library < 32 || !SERVERSTARTUP()) {
    run.errors = "the engine did not start\n";
    return run;
  }
  {
    // The inner block ends the application's life before SERVERCLEANUP and FreeLibrary, while the
    // library is still loaded.
    ftpdtest::TestApplication app;
    app.AddAccount({"bench", "load"});
    // Goes with the limit of 29 sessions in main; raising that limit means looking at this number
    // too.
    app.ReserveSlots(30);
    std::string home = session.HostPath("FTP");
    MakeServedFiles(home, count, bytes);
    auto process = StartClient(client, port, count, "", "bench", "load");
    // Pumping takes the place of a blocking wait because the server being measured lives in this
    // process.
    win16test::PumpUntil([&] { return !process.running(); }, 3600 * 1000);
    process.Wait(1000);
    // This replaces the whole Run, so bad_files and the single download's figures have to be set
    // afterwards.
    run = ReadResult(client);
    // The upload directory is empty for this server, so uploads land beside the served files and
    // home is passed twice.
    run.bad_files = CheckFiles(client, home, home, count);
    win16test::WriteRandomFile(home + "/" + kSingleName, single_bytes, 3000);
    run.single_mib_per_second = CurlDownload(port, "bench", "load", single_bytes, client, &run.single_errors);
  }
  SERVERCLEANUP();
  FreeLibrary(library);
  return run;
}

// ---- vsftpd ------------------------------------------------------------------
Run RunVsftpd(const std::string& client, int count, size_t bytes, size_t single_bytes) {
  Run run;
  if (geteuid() != 0) {
    run.errors = "vsftpd is started as root; run as root\n";
    return run;
  }
  std::string top = win16test::TempDir("bench-ftpd-vsftpd");
  // The anonymous user is another account and has to be able to pass through this directory to
  // reach the served files.
  chmod(top.c_str(), 0755);
  std::string root = top + "/srv", up = root + "/up", empty = top + "/empty";
  std::filesystem::create_directories(up);
  std::filesystem::create_directories(empty);
  // vsftpd refuses an anonymous root that its user can write to. The root therefore stays with the
  // account running the benchmark, and only up is handed to ftp below.
  chmod(root.c_str(), 0755);
  chmod(empty.c_str(), 0755);
  passwd* ftp = getpwnam("ftp");
  if (!ftp || chown(up.c_str(), ftp->pw_uid, ftp->pw_gid) != 0) {
    run.errors = "the system has no user 'ftp' for vsftpd's anonymous access\n";
    return run;
  }
  MakeServedFiles(root, count, bytes);
  int port = win16test::FreePort();
  // The limit of 100 clients leaves room for the 29 sessions main allows. With background=NO the
  // server stays the process started below, so Stop reaches it.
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
  // This server is a separate process, so a plain blocking wait is enough here.
  process.Wait(3600 * 1000);
  run = ReadResult(client);
  // Downloads came from root, but uploads went to the up directory below it.
  run.bad_files = CheckFiles(client, root, up, count);
  win16test::WriteRandomFile(root + "/" + kSingleName, single_bytes, 3000);
  // By default vsftpd gives anonymous users only files that everyone may read.
  chmod((root + "/" + kSingleName).c_str(), 0644);
  run.single_mib_per_second = CurlDownload(port, "anonymous", "", single_bytes, client, &run.single_errors);
  server.Stop();
  // With an error code the removal does not throw, so a failed cleanup does not lose the measured
  // run.
  std::error_code ec;
  std::filesystem::remove_all(top, ec);
  return run;
}

void Print(const char* server, const Run& run, int count, size_t bytes) {
  // The factor 2 counts both directions: 10 MiB and 27 sessions make 540 MiB.
  double mib = double(bytes) * 2 * count / (1024.0 * 1024.0);
  if (!run.errors.empty()) {
    std::printf("%-10s failed:\n%s", server, run.errors.c_str());
    return;
  }
  // ReadResult leaves errors empty only when seconds is above zero, so this division has a
  // positive divisor. The temporary string behind c_str lives until printf has returned.
  std::printf("%-10s %8.2f s  %9.1f MiB/s  %s\n", server, run.seconds, mib / run.seconds,
              run.bad_files ? (std::to_string(run.bad_files) + " files differ").c_str() : "all files intact");
}

// Prints nothing when the parallel load failed and the single download has no error of its own,
// since Print has then already told the reason.
void PrintSingle(const char* server, const Run& run) {
  if (!run.single_errors.empty())
    std::printf("%-10s single download failed: %s", server, run.single_errors.c_str());
  else if (run.errors.empty())
    std::printf("%-10s single curl download %9.1f MiB/s\n", server, run.single_mib_per_second);
}

}  // namespace

int main(int argc, char** argv) {
  size_t mib = argc > 1 ? size_t(std::atoi(argv[1])) : 10;
  int count = argc > 2 ? std::atoi(argv[2]) : 27;
  size_t single_mib = argc > 3 ? size_t(std::atoi(argv[3])) : 500;
  // atoi gives 0 for text that is not a number, so such arguments end here as well.
  if (mib == 0 || count <= 0 || count > 29 || single_mib == 0) {
    std::fprintf(stderr, "usage: bench_ftpdlink [MiB per file] [sessions, at most 29] [MiB of the single file]\n");
    return 2;
  }
  size_t bytes = mib * 1024 * 1024;
  std::string client = MakeClientDir(count, bytes);
  std::printf("%d sessions at once over loopback, active mode, each downloading and uploading a distinct "
              "%zu MiB file (%zu MiB in all)\n",
              count, mib, mib * 2 * size_t(count));
  size_t single_bytes = single_mib * 1024 * 1024;
  Run engine = RunEngine(client, count, bytes, single_bytes);
  Run vsftpd = RunVsftpd(client, count, bytes, single_bytes);
  std::printf("%-10s %10s  %15s\n", "server", "time", "throughput");
  Print("FTPDLINK", engine, count, bytes);
  Print("vsftpd", vsftpd, count, bytes);
  PrintSingle("FTPDLINK", engine);
  PrintSingle("vsftpd", vsftpd);
  // Both servers moved the same amount, so the inverse ratio of the times is the ratio of
  // throughput: 6 seconds for vsftpd against 5 for FTPDLINK prints 1.20.
  if (engine.errors.empty() && vsftpd.errors.empty() && engine.seconds > 0 && vsftpd.seconds > 0)
    std::printf("FTPDLINK / vsftpd: aggregate %.2f", vsftpd.seconds / engine.seconds);
  // These are rates already, so FTPDLINK goes on top here and a value above 1 again means it was
  // faster.
  if (engine.single_errors.empty() && vsftpd.single_errors.empty() && vsftpd.single_mib_per_second > 0)
    std::printf(", single download %.2f", engine.single_mib_per_second / vsftpd.single_mib_per_second);
  std::printf("\n");
  std::error_code ec;
  std::filesystem::remove_all(client, ec);
  // The exit status depends on completed and intact transfers, not on which server was faster.
  bool ok = engine.errors.empty() && engine.bad_files == 0 && vsftpd.errors.empty() && vsftpd.bad_files == 0 &&
            engine.single_errors.empty() && vsftpd.single_errors.empty();
  return ok ? 0 : 1;
}
