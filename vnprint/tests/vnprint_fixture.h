// VNPRINT run as a user runs it, for the tests: a session whose LPD port
// goes to the test's server, the program started with a command line, its
// main window found, files made on the session's drive and dropped on it,
// and every message box it shows recorded (and answered: No to the save
// question, OK to the rest).
#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <fstream>

#include "job_file_bytes.h"
#include "win/dosrt.h"
#include "win16test/dialogs.h"
#include "win16test/driver.h"
#include "win16test/drop.h"
#include "win16test/testing.h"
#include "windows.h"

namespace vnprinttest {

struct Boxes {
  std::mutex lock;
  std::vector<std::string> texts;
  static int Answer(const win16::ModalWindow& w, void* context) {
    if (w.kind != win16::kModalMessageBox) return 0;
    auto* boxes = static_cast<Boxes*>(context);
    std::lock_guard<std::mutex> guard(boxes->lock);
    boxes->texts.push_back(w.text ? w.text : "");
    return (w.type & 0x0F) == MB_YESNOCANCEL || (w.type & 0x0F) == MB_YESNO ? IDNO : IDOK;
  }
  std::vector<std::string> All() {
    std::lock_guard<std::mutex> guard(lock);
    return texts;
  }
  void Clear() {
    std::lock_guard<std::mutex> guard(lock);
    texts.clear();
  }
  // True when a box holding this text was shown.
  bool Shown(const std::string& part) {
    for (const std::string& t : All())
      if (t.find(part) != std::string::npos) return true;
    return false;
  }
};

class VnprintTest : public ::testing::Test {
 protected:
  ~VnprintTest() override { Stop(); }

  // A session whose port 515 is lpd_port; the session clock runs
  // clock_speed times as fast as real time.
  void StartSession(int lpd_port, int clock_speed = 1, std::vector<win16test::IniSetting> extra = {}) {
    Stop();
    session_.reset();
    extra.push_back({"winsock", "portmap", "515:" + std::to_string(lpd_port)});
    extra.push_back({"clock", "speed", std::to_string(clock_speed)});
    session_.emplace(extra);
    boxes_.Clear();
    win16::SetModalHook(&Boxes::Answer, &boxes_);
  }
  // Starts VNPRINT and waits for its main window.
  HWND Run(const std::string& args) {
    program_ = HINSTANCE(WinExec(("VNPRINT " + args).c_str(), SW_SHOW));
    EXPECT_GE(program_, HINSTANCE(32));
    win16test::PumpUntil([&] { return (frame_ = FindFrame()) != 0; }, 15000);
    EXPECT_NE(frame_, 0) << "the main window came up";
    return frame_;
  }
  // The program's main window: the top-level window whose caption names
  // VNPrint.
  static HWND FindFrame() {
    for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
      char caption[128] = "";
      GetWindowText(w, caption, sizeof caption);
      if (std::string(caption).find("VNPrint") != std::string::npos) return w;
    }
    return 0;
  }
  void Stop() {
    if (program_ >= HINSTANCE(32) && GetModuleUsage(program_) > 0) {
      if (frame_ && IsWindow(frame_)) PostMessage(frame_, WM_CLOSE, 0, 0);
      win16test::PumpUntil([&] { return GetModuleUsage(program_) == 0; }, 15000);
    }
    program_ = 0;
    frame_ = 0;
  }
  std::string MakeFile(const std::string& dos_path, const std::string& data) {
    int fd = _open(dos_path.c_str(), _O_CREAT | _O_TRUNC | _O_WRONLY | _O_BINARY);
    EXPECT_GE(fd, 0) << dos_path;
    if (!data.empty()) {
      EXPECT_EQ(_write(fd, data.data(), unsigned(data.size())), int(data.size()));
    }
    _close(fd);
    return dos_path;
  }
  // Drops files of the session's C: drive (given relative to its root).
  void Drop(const std::vector<std::string>& relative) {
    std::vector<std::string> host;
    for (const std::string& r : relative) host.push_back(session_->HostPath(r));
    ASSERT_TRUE(win16test::DropFiles(frame_, host, POINT{20, 20}));
  }
  // A job file on the session's C: drive (relative to its root).
  void WriteJobFile(const std::string& relative, const JobFileFields& fields) {
    std::ofstream(session_->HostPath(relative), std::ios::binary) << JobFileBytes(fields);
  }
  // The print progress window, 0 when none is up.
  HWND PrintProgress() { return win16test::FindWindowBy({"", "Printing", -1, 0}); }
  std::string StatusText() {
    char text[200] = "";
    GetWindowText(GetDlgItem(frame_, 0xE801), text, sizeof text);
    return text;
  }
  static std::string LocalHost() {
    char name[256];
    ::gethostname(name, sizeof name);
    return name;
  }

  std::optional<win16test::Session> session_;
  Boxes boxes_;
  HINSTANCE program_ = 0;
  HWND frame_ = 0;
};

}  // namespace vnprinttest
