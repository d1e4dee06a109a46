// VNLPRS run as a user runs it, for the tests: a session whose port 515 is
// a free port of the test, with the raw printer "Epson FX-80" on LPT1 to
// LPT3 whose jobs go to host files, the program started in C:\LPRS (its
// spool directory and VNLPRS.ini there), its main window and job list
// found, every message box it shows recorded and answered with OK.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "win/dosrt.h"
#include "win16test/dialogs.h"
#include "win16test/driver.h"
#include "win16test/testing.h"
#include "windows.h"

namespace lprstest {

constexpr char kTitle[] = "VNLPRS LPD Print Server";

struct Boxes {
  std::mutex lock;
  std::vector<std::string> texts;
  static int Answer(const win16::ModalWindow& w, void* context) {
    if (w.kind != win16::kModalMessageBox) return 0;
    auto* boxes = static_cast<Boxes*>(context);
    std::lock_guard<std::mutex> guard(boxes->lock);
    boxes->texts.push_back(w.text ? w.text : "");
    return IDOK;
  }
  std::vector<std::string> All() {
    std::lock_guard<std::mutex> guard(lock);
    return texts;
  }
  bool Shown(const std::string& part) {
    for (const std::string& t : All())
      if (t.find(part) != std::string::npos) return true;
    return false;
  }
};

inline std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class LprsTest : public ::testing::Test {
 protected:
  LprsTest() : port_(win16test::FreePort()), out_(win16test::TempDir("lprs-out")) {}
  ~LprsTest() override {
    Stop();
    session_.reset();
    std::error_code ec;
    std::filesystem::remove_all(out_, ec);
  }

  // A session with the test's port map and printers; the session clock
  // runs clock_speed times as fast as real time.
  void StartSession(int clock_speed = 1, std::vector<win16test::IniSetting> extra = {}) {
    extra.push_back({"winsock", "portmap", "515:" + std::to_string(port_)});
    extra.push_back({"clock", "speed", std::to_string(clock_speed)});
    extra.push_back({"devices", "Epson FX-80", "raw,LPT1:,LPT2:,LPT3:"});
    for (int n = 1; n <= 3; ++n) {
      bool given = false;
      for (auto& s : extra) given |= s.section == "ports" && s.key == "LPT" + std::to_string(n);
      if (!given) extra.push_back({"ports", "LPT" + std::to_string(n), PortFile(n)});
    }
    session_.emplace(extra);
    win16::SetModalHook(&Boxes::Answer, &boxes_);
    std::filesystem::create_directories(Host("LPRS"));
    ASSERT_EQ(_chdir("C:\\LPRS"), 0);
  }
  std::string Host(const std::string& relative) const { return session_->HostPath(relative); }
  std::string PortFile(int n) const { return out_ + "/lpt" + std::to_string(n) + ".out"; }
  std::string Printed(int n) const { return Slurp(PortFile(n)); }
  void WriteIni(const std::string& text) { std::ofstream(Host("LPRS/VNLPRS.ini"), std::ios::binary) << text; }

  // Starts VNLPRS and waits for its main window.
  HWND Run() {
    program_ = HINSTANCE(WinExec("VNLPRS", SW_SHOW));
    EXPECT_GE(program_, HINSTANCE(32));
    win16test::PumpUntil([&] { return (frame_ = FindWindow(nullptr, kTitle)) != 0; }, 15000);
    EXPECT_NE(frame_, 0) << "the main window came up";
    return frame_;
  }
  bool Running() const { return program_ >= HINSTANCE(32) && GetModuleUsage(program_) > 0; }
  void Stop() {
    if (Running()) {
      if (frame_ && IsWindow(frame_)) PostMessage(frame_, WM_CLOSE, 0, 0);
      win16test::PumpUntil([&] { return !Running(); }, 15000);
    }
    program_ = 0;
    frame_ = 0;
  }
  // The job list's lines.
  HWND JobList() const { return win16test::FindWindowBy({"", "", 1001, frame_}); }
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    HWND list = JobList();
    int count = list ? int(SendMessage(list, LB_GETCOUNT, 0, 0)) : 0;
    for (int i = 0; i < count; ++i) {
      char text[256] = "";
      SendMessage(list, LB_GETTEXT, WPARAM(i), LPARAM(text));
      lines.push_back(text);
    }
    return lines;
  }
  size_t JobLines() const {
    size_t n = 0;
    for (auto& l : Lines()) n += l.rfind("Job ", 0) == 0;
    return n;
  }
  // Waits until a printer's output holds size bytes.
  bool WaitPrinted(int n, size_t size, int ms = 20000) {
    return win16test::PumpUntil([&] { return Printed(n).size() >= size; }, ms);
  }
  std::vector<std::string> SpoolFiles() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(Host("LPRS/spool"), ec))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  int port_;
  std::string out_;
  std::optional<win16test::Session> session_;
  Boxes boxes_;
  HINSTANCE program_ = 0;
  HWND frame_ = 0;
};

}  // namespace lprstest
