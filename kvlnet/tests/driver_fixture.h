// The network driver as Windows has it: a session whose SYSTEM.INI names
// the LPR redirector device and KVLNET as the network driver, KVLNET loaded
// by module name and called by ordinal as the spooler and File Manager call
// it. Boxes are recorded.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "win16test/testing.h"
#include "wnet_exports.h"
#include "win/dosrt.h"
#include "windows.h"

namespace kvlnettest {

// The driver's own record: a call through an ordinal's pointer must have the
// function's exact type.
using QueueData = ::QUEUESTRUCT;

struct Wnet {
  WORD (*OpenJob)(LPSTR, LPSTR, WORD, LPWORD);
  WORD (*CloseJob)(WORD, LPWORD, LPSTR);
  WORD (*AbortJob)(LPSTR, WORD);
  WORD (*CancelJob)(LPSTR, WORD);
  WORD (*WatchQueue)(HWND, LPSTR, LPSTR, WORD);
  WORD (*UnwatchQueue)(LPSTR);
  WORD (*LockQueueData)(LPSTR, LPSTR, QueueData**);
  WORD (*UnlockQueueData)(LPSTR);
  WORD (*GetConnection)(LPSTR, LPSTR, LPWORD);
  WORD (*GetCaps)(WORD);
  WORD (*GetUser)(LPSTR, LPWORD);
  WORD (*AddConnection)(LPSTR, LPSTR, LPSTR);
  WORD (*CancelConnection)(LPSTR, BOOL);
  WORD (*GetError)(LPWORD);
  WORD (*GetErrorText)(WORD, LPSTR, LPWORD);
};

class Boxes {
 public:
  static int Record(const win16::ModalWindow& w, void* context) {
    auto* boxes = static_cast<Boxes*>(context);
    std::lock_guard<std::mutex> guard(boxes->lock_);
    boxes->texts_.push_back(std::string(w.caption) + "|" + w.text);
    return IDOK;
  }
  std::vector<std::string> All() {
    std::lock_guard<std::mutex> guard(lock_);
    return texts_;
  }

 private:
  std::mutex lock_;
  std::vector<std::string> texts_;
};

// settings: extra WIN16.INI lines; network and options: [Network] and
// [NFS_Options] entries of VANTREL.INI written before the driver loads;
// devices: the [386Enh] device= lines of SYSTEM.INI; boot: more SYSTEM.INI
// [boot] lines.
class Driver {
 public:
  Driver(const std::vector<win16test::IniSetting>& settings = {},
         const std::vector<std::pair<std::string, std::string>>& network = {},
         const std::vector<std::pair<std::string, std::string>>& options = {},
         const std::vector<std::string>& devices = {"KVLLPR.386"},
         const std::vector<std::pair<std::string, std::string>>& boot = {})
      : session_(settings) {
    win16::SetModalHook(&Boxes::Record, &boxes_);
    {
      std::ofstream ini(session_.HostPath("WINDOWS/SYSTEM.INI"), std::ios::binary | std::ios::trunc);
      ini << "[boot]\r\nnetwork.drv=kvlnet.drv\r\n";
      for (auto& [key, value] : boot) ini << key << "=" << value << "\r\n";
      ini << "\r\n[386Enh]\r\n";
      for (const std::string& device : devices) ini << "device=" << device << "\r\n";
    }
    for (auto& [key, value] : network) WritePrivateProfileString("Network", key.c_str(), value.c_str(), "VANTREL.INI");
    for (auto& [key, value] : options)
      WritePrivateProfileString("NFS_Options", key.c_str(), value.c_str(), "VANTREL.INI");
    instance_ = LoadLibrary("KVLNET");
    EXPECT_GE(instance_, 32) << "the driver loads";
    if (instance_ < 32) return;
    auto get = [&](int ordinal, auto& proc) {
      proc = reinterpret_cast<std::remove_reference_t<decltype(proc)>>(GetProcAddress(instance_, MAKEINTRESOURCE(ordinal)));
      EXPECT_TRUE(proc) << ordinal;
    };
    get(1, wnet_.OpenJob);
    get(2, wnet_.CloseJob);
    get(3, wnet_.AbortJob);
    get(6, wnet_.CancelJob);
    get(8, wnet_.WatchQueue);
    get(9, wnet_.UnwatchQueue);
    get(10, wnet_.LockQueueData);
    get(11, wnet_.UnlockQueueData);
    get(12, wnet_.GetConnection);
    get(13, wnet_.GetCaps);
    get(16, wnet_.GetUser);
    get(17, wnet_.AddConnection);
    get(18, wnet_.CancelConnection);
    get(19, wnet_.GetError);
    get(20, wnet_.GetErrorText);
  }
  const Wnet& wnet() const { return wnet_; }
  // FreeLibrary: the driver's exit procedure runs.
  void Unload() {
    if (instance_ >= 32) FreeLibrary(instance_);
    instance_ = 0;
  }
  Boxes& boxes() { return boxes_; }
  win16test::Session& session() { return session_; }

  std::string Connection(const char* local) {
    char buffer[128];
    WORD size = sizeof buffer;
    std::string name = local;
    if (wnet_.GetConnection(name.data(), buffer, &size) != WN_SUCCESS) return "";
    return buffer;
  }
  static std::string NetworkEntry(const char* key) {
    char value[128];
    GetPrivateProfileString("Network", key, "NONE", value, sizeof value, "VANTREL.INI");
    return value;
  }

 private:
  Boxes boxes_;  // outlives the session, whose end ends the tasks that show boxes
  win16test::Session session_;
  HINSTANCE instance_ = 0;
  Wnet wnet_{};
};

}  // namespace kvlnettest
