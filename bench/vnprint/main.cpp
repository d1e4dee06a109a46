// The print client's speed over LPD: VNPRINT prints 100 files of 1 MiB
// (one LPD job each, 512-byte sends, the two-second pause between files
// on a session clock set fast) to LPRng's lpd, and in the same run LPRng's
// own lpr sends the same files to a second lpd, one job per file. lpd is
// started here in a mount namespace of its own; it needs root.
// Usage: bench_vnprint [files] [MiB per file]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "peertest/lprng_lpd.h"
#include "win16test/drop.h"
#include "win16test/testing.h"
#include "windows.h"

namespace {

using Clock = std::chrono::steady_clock;
double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Jobs lpd has taken whole: hold files that record the size, read
// without reading the data files (which would slow both sides).
size_t JobsDone(const lpdtest::LprngLpd& lpd, size_t bytes) {
  size_t done = 0;
  std::error_code ec;
  const std::string wanted = "size=" + std::to_string(bytes);
  for (auto& entry : std::filesystem::directory_iterator(lpd.dir() + "/spool/lp", ec)) {
    if (entry.path().filename().string().rfind("hfA", 0) != 0) continue;
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);)
      if (line == wanted) {
        ++done;
        break;
      }
  }
  return done;
}

// Every job's data as the files were.
bool AllDataWhole(const lpdtest::LprngLpd& lpd, size_t files, size_t bytes) {
  auto jobs = lpd.Jobs();
  if (jobs.size() != files) return false;
  for (auto& job : jobs)
    if (job.data.size() != bytes) return false;
  return true;
}

HWND FindFrame() {
  for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
    char caption[128] = "";
    GetWindowText(w, caption, sizeof caption);
    if (std::string(caption).find("VNPrint") != std::string::npos) return w;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int files = argc > 1 ? std::atoi(argv[1]) : 100;
  const int mib = argc > 2 ? std::atoi(argv[2]) : 1;
  const size_t bytes = size_t(mib) << 20;
  lpdtest::LprngLpd ours, theirs;
  if (!ours.up() || !theirs.up()) {
    std::fprintf(stderr, "bench_vnprint: LPRng's lpd did not start (it needs root and the lprng package)\n");
    return 1;
  }
  win16test::Session session({{"winsock", "portmap", "515:" + std::to_string(ours.port())},
                              {"clock", "speed", "1000"}});
  std::filesystem::create_directories(session.HostPath("BENCH"));
  std::vector<std::string> host_files;
  for (int i = 0; i < files; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "BENCH/F%03d.DAT", i);
    host_files.push_back(session.HostPath(name));
    win16test::WriteRandomFile(host_files.back(), bytes, unsigned(i + 1));
  }

  // The save question at the end is answered No.
  win16::SetModalHook([](const win16::ModalWindow&, void*) { return int(IDNO); }, nullptr);
  // VNPRINT: the files dropped on its window, one run.
  HINSTANCE program = HINSTANCE(WinExec("VNPRINT 0 127.0.0.1 bench", SW_SHOW));
  HWND frame = 0;
  if (program < HINSTANCE(32) || !win16test::PumpUntil([&] { return (frame = FindFrame()) != 0; }, 15000)) {
    std::fprintf(stderr, "bench_vnprint: VNPRINT did not start\n");
    return 1;
  }
  auto start = Clock::now();
  if (!win16test::DropFiles(frame, host_files, POINT{20, 20})) {
    std::fprintf(stderr, "bench_vnprint: the drop failed\n");
    return 1;
  }
  bool done = win16test::PumpUntil([&] { return JobsDone(ours, bytes) == size_t(files); }, 600000);
  double vnprint_seconds = Seconds(Clock::now() - start);
  PostMessage(frame, WM_CLOSE, 0, 0);
  win16test::PumpUntil([&] { return GetModuleUsage(program) == 0; }, 15000);
  if (!done || !AllDataWhole(ours, size_t(files), bytes)) {
    std::fprintf(stderr, "bench_vnprint: lpd holds %zu of %d jobs from VNPRINT\n", JobsDone(ours, bytes), files);
    return 1;
  }

  // LPRng's lpr: one job per file, from one shell in lpd's namespace.
  std::string script = "mount --bind " + theirs.dir() + "/etc /etc/lprng || exit 1; for f in";
  for (const std::string& f : host_files) script += " '" + f + "'";
  script += "; do lpr -P lp@127.0.0.1%" + std::to_string(theirs.port()) + " \"$f\" || exit 1; done";
  start = Clock::now();
  win16test::PeerProcess lpr({"unshare", "-m", "sh", "-c", script});
  int status = lpr.Wait(600000);
  bool lpr_done = status == 0 && win16test::PumpUntil([&] { return JobsDone(theirs, bytes) == size_t(files); }, 600000);
  double lpr_seconds = Seconds(Clock::now() - start);
  lpr_done = lpr_done && AllDataWhole(theirs, size_t(files), bytes);
  if (!lpr_done) std::fprintf(stderr, "bench_vnprint: lpr ended with %d: %s\n", status, lpr.Output().c_str());

  double total_mib = double(files) * mib;
  std::printf("%d files of %d MiB to LPRng's lpd on loopback, one LPD job per file\n", files, mib);
  std::printf("  VNPRINT       %7.2f s  %7.1f MiB/s  (pauses of 2 s on a session clock 1000 times fast)\n",
              vnprint_seconds, total_mib / vnprint_seconds);
  if (lpr_done)
    std::printf("  LPRng lpr     %7.2f s  %7.1f MiB/s\n", lpr_seconds, total_mib / lpr_seconds);
  return lpr_done ? 0 : 1;
}
