// VNFTP started in a session as a user starts it, with a real FTP server
// (pyftpdlib) on loopback: the frame and its controls found as a user sees
// them, menus chosen with the mouse, dialogs and message boxes answered
// through the modal hook (each answer given by the test in order).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "win16test/dialogs.h"
#include "win16test/driver.h"
#include "win16test/testing.h"
#include "windows.h"

namespace vnftptest {

inline std::string TextOf(HWND hwnd) {
  char text[512] = "";
  if (hwnd) GetWindowText(hwnd, text, sizeof text);
  return text;
}

// What the program showed in its message boxes and dialogs, in order.
struct Seen {
  std::string caption, text;
  bool dialog;
};

class VnftpSession : public ::testing::Test {
 protected:
  // A dialog's answer: fills its fields and presses its buttons.
  using DialogAnswer = std::function<void(HWND dialog)>;

  explicit VnftpSession(std::vector<win16test::IniSetting> extra = {})
      : session_(WithClock(std::move(extra))), hook_([this](const win16::ModalWindow& w) { return Answer(w); }) {}
  static std::vector<win16test::IniSetting> WithClock(std::vector<win16test::IniSetting> settings) {
    settings.push_back({"clock", "speed", "20"});
    return settings;
  }
  ~VnftpSession() override { Quit(); }

  void StartServer(const std::vector<win16test::FtpUser>& users, const std::string& extra_python = "") {
    port_ = win16test::FreePort();
    dir_ = win16test::TempDir("vnftp-server");
    server_ = win16test::StartPyftpdlib(port_, dir_, users, false, extra_python);
    ASSERT_TRUE(server_.running()) << server_.Output();
  }

  void Start(const std::string& args = "") {
    instance_ = HINSTANCE(WinExec(("VNFTP " + args).c_str(), SW_SHOW));
    ASSERT_GE(instance_, 32);
    ASSERT_TRUE(win16test::PumpUntil([&] { return (frame_ = FindFrame()) != 0; })) << "the main window came up";
    Settle();
  }

  // Lets the program run until it has nothing left to do.
  void Settle() {
    win16test::SettleInput();
    win16test::PumpFor(100);
  }

  bool Running() { return instance_ >= 32 && GetModuleUsage(instance_) > 0; }

  void Quit() {
    if (!Running()) return;
    if (frame_ && IsWindow(frame_)) PostMessage(frame_, WM_CLOSE, 0, 0);
    win16test::PumpUntil([&] { return !Running(); }, 20000);
  }

  HWND FindFrame() {
    for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
      if (GetMenu(w) && TextOf(w).find("VNFTP") != std::string::npos) return w;
    }
    return 0;
  }

  // A control by id under the frame (the first one found).
  HWND Control(int id, HWND within = 0) {
    return win16test::FindWindowBy({"", "", id, within ? within : frame_});
  }
  // The pane views: the splitter's rows (0xE900 local, 0xE910 remote).
  HWND Pane(int row) { return Control(0xE900 + row * 16, Control(0xE900)); }
  HWND PaneControl(int row, int id) { return Control(id, Pane(row)); }

  std::vector<std::string> ListItems(HWND list) {
    std::vector<std::string> items;
    int n = int(SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
      char text[300] = "";
      SendMessage(list, LB_GETTEXT, WPARAM(i), LPARAM(text));
      items.push_back(text);
    }
    return items;
  }

  // The answers, in the order the program will ask.
  void ExpectDialog(const std::string& caption, DialogAnswer answer) {
    std::lock_guard<std::mutex> g(lock_);
    dialogs_.push_back({caption, std::move(answer)});
  }
  void AnswerBoxes(int id) {
    std::lock_guard<std::mutex> g(lock_);
    box_answers_.push_back(id);
  }
  std::vector<Seen> Shown() {
    std::lock_guard<std::mutex> g(lock_);
    return seen_;
  }
  std::vector<std::string> BoxTexts() {
    std::vector<std::string> texts;
    for (const Seen& s : Shown())
      if (!s.dialog) texts.push_back(s.text);
    return texts;
  }
  bool BoxShown(const std::string& text) {
    for (const std::string& t : BoxTexts())
      if (t.find(text) != std::string::npos) return true;
    return false;
  }

  // File, New Session...: the connect dialog filled and confirmed.
  void ConnectThroughDialog(const std::string& user, const std::string& password, const std::string& account = "") {
    int port = port_;
    ExpectDialog("Connect", [=](HWND d) {
      win16test::SetText(d, 176, "127.0.0.1");
      win16test::SetText(d, 172, user);
      win16test::SetText(d, 173, password);
      if (!account.empty()) win16test::SetText(d, 140, account);
      win16test::SetText(d, 141, std::to_string(port));
      win16test::Check(d, 160, true);
      win16test::Press(d, IDOK);
    });
    ASSERT_TRUE(win16test::ChooseMenuItem(frame_, {"File", "New Session..."}));
  }

  // Answers the expected dialogs that are open, as the user would. The
  // lock is never held while the program runs (finding a window asks it).
  void ServeDialogs() {
    std::vector<std::string> captions;
    {
      std::lock_guard<std::mutex> g(lock_);
      for (const auto& d : dialogs_) captions.push_back(d.first);
    }
    for (const std::string& caption : captions) {
      HWND d = win16test::FindWindowBy({"", caption});
      if (!d || !IsWindowVisible(d)) continue;
      DialogAnswer answer;
      {
        std::lock_guard<std::mutex> g(lock_);
        for (size_t i = 0; i < dialogs_.size(); ++i) {
          if (dialogs_[i].first == caption) {
            answer = std::move(dialogs_[i].second);
            dialogs_.erase(dialogs_.begin() + long(i));
            seen_.push_back({caption, "", true});
            break;
          }
        }
      }
      if (answer) answer(d);
    }
  }

  // Runs the program, answering its dialogs, until pred holds.
  bool WaitUntil(const std::function<bool()>& pred, int ms = 15000) {
    return win16test::PumpUntil([&] {
      ServeDialogs();
      return pred();
    }, ms);
  }

  // The host joins the title once logged in; the status line is back at
  // its idle text once the remote directory has been read.
  bool WaitLoggedIn(int ms = 15000) {
    return WaitUntil(
        [&] { return TextOf(frame_).find("127.0.0.1") != std::string::npos && TextOf(Control(59393)) == "Ready"; },
        ms);
  }

  win16test::Session session_;
  win16test::ModalHookScope hook_;
  win16test::PeerProcess server_;
  int port_ = 0;
  std::string dir_;
  HINSTANCE instance_ = 0;
  HWND frame_ = 0;

 private:
  int Answer(const win16::ModalWindow& w) {
    std::unique_lock<std::mutex> g(lock_);
    seen_.push_back({w.caption ? w.caption : "", w.text ? w.text : "", w.kind == win16::kModalDialog});
    if (w.kind == win16::kModalMessageBox) {
      int answer = 0;
      if (!box_answers_.empty()) {
        answer = box_answers_.front();
        box_answers_.erase(box_answers_.begin());
      }
      return answer;
    }
    if (w.kind != win16::kModalDialog) return 0;
    for (size_t i = 0; i < dialogs_.size(); ++i) {
      if (dialogs_[i].first == (w.caption ? w.caption : "")) {
        DialogAnswer answer = std::move(dialogs_[i].second);
        dialogs_.erase(dialogs_.begin() + long(i));
        g.unlock();
        answer(w.hwnd);
        return 0;
      }
    }
    g.unlock();
    win16test::Press(w.hwnd, IDCANCEL);
    return 0;
  }

  std::mutex lock_;
  std::vector<Seen> seen_;
  std::vector<int> box_answers_;
  std::vector<std::pair<std::string, DialogAnswer>> dialogs_;
};

}  // namespace vnftptest
