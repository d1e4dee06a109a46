// A small application for the engine's tests: one window per reserved
// slot, answering the engine's notices from a table the test sets
// (accounts with read and write rights, a home directory C:\FTP), and
// recording what it was told.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ftpdlink.h"

namespace ftpdtest {

constexpr UINT kNotifyMessage = WM_USER + 10;

struct Account {
  std::string name, password;
  bool may_read = true;
  bool may_write = true;
  bool single_login = false;
};

// What one slot's window has seen and decided.
struct SlotWindow {
  FtpdSessionHandle handle = -1;
  HWND hwnd = 0;
  std::string account;    // the logged-in account, empty when none
  std::string candidate;  // named by the last USER
  std::string cwd = "/";  // the client's view: "/" is the home directory
  std::vector<std::string> log;
  std::vector<int> codes;  // every command code received, in order
  int quits = 0;
};

class TestApplication {
 public:
  // home_dos is the local directory the client's "/" stands for.
  explicit TestApplication(std::string home_dos = "C:\\FTP");
  ~TestApplication();

  void AddAccount(const Account& account) { accounts_.push_back(account); }
  // Answers this verdict for the code instead of deciding (the buffer is
  // still mapped to the local path first).
  void Override(int code, int verdict) { overrides_[code] = verdict; }
  void ClearOverrides() { overrides_.clear(); }
  // Maps every path the client names to this local path instead.
  void MapAllTo(const std::string& local) { map_all_to_ = local; }
  // Reserves count slots, each with a window of its own.
  void ReserveSlots(int count);
  // Releases a slot when its client ends the connection (as a program that
  // does not keep the window).
  void ReleaseOnQuit(bool release) { release_on_quit_ = release; }
  // Called with every log line a window receives, once it is recorded, as
  // an application that acts inside its log notice would (the window's
  // record may move if the hook reserves slots).
  void OnLog(std::function<void(SlotWindow&, const std::string&)> hook) { on_log_ = std::move(hook); }

  std::vector<SlotWindow>& slots() { return slots_; }
  SlotWindow* ByHandle(FtpdSessionHandle handle);
  // Every log line of every slot, in arrival order.
  const std::vector<std::string>& all_log() const { return all_log_; }
  int total_quits() const;
  // Maps a client path to its local DOS path, as the application would.
  std::string MapPath(const SlotWindow& w, const std::string& client) const;

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Decide(SlotWindow& w, int code, char* buffer);
  const Account* Find(const std::string& name) const;
  bool LoggedInElsewhere(const std::string& name, const SlotWindow& self) const;
  void Login(SlotWindow& w, const std::string& name);

  std::string home_;
  std::vector<Account> accounts_;
  std::map<int, int> overrides_;
  std::vector<SlotWindow> slots_;
  std::vector<std::string> all_log_;
  bool release_on_quit_ = false;
  std::string map_all_to_;
  std::function<void(SlotWindow&, const std::string&)> on_log_;
};

}  // namespace ftpdtest
