// The test session, the caller window and the message pumps.
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "core/core.h"
#include "core/modules.h"
#include "win16test/testing.h"

namespace win16test {
namespace {

// Sets up the emulated session a test runs in and keeps the test's task handling messages while it
// waits. Session makes the root directory and its INI file first, then attaches the thread, starts
// the core and adopts the task as an instance. CallerWindow's static window procedure finds its
// object through the Callers() map and appends to that object's record. WaitFor, PumpFor and
// WindowTask all wait through PumpUntil, so dispatching goes on during each wait.
const ModuleDescriptor kTestModule = {"TESTTASK", MODULE_PROGRAM, nullptr, nullptr, nullptr, nullptr, 0, nullptr};
WIN_MODULE(kTestModule)

using Clock = std::chrono::steady_clock;

// Settings are grouped by section, with sections in order of first appearance: a/x, b/y, a/z gives
// one [a] holding x and z, then [b].
void WriteWin16Ini(const std::string& root, const std::vector<IniSetting>& settings) {
  std::map<std::string, std::vector<std::pair<std::string, std::string>>> sections;
  std::vector<std::string> order;
  for (auto& s : settings) {
    if (!sections.count(s.section)) order.push_back(s.section);
    sections[s.section].push_back({s.key, s.value});
  }
  // Any clock section from the caller suppresses this default, even one without a speed key.
  if (!sections.count("clock")) {
    order.insert(order.begin(), "clock");
    sections["clock"].push_back({"speed", "1"});
  }
  std::filesystem::create_directories(root + "/WINDOWS");
  std::ofstream out(root + "/WINDOWS/WIN16.INI", std::ios::binary);
  for (auto& name : order) {
    out << "[" << name << "]\r\n";
    for (auto& [k, v] : sections[name]) out << k << "=" << v << "\r\n";
    out << "\r\n";
  }
}

}  // namespace

std::string TempDir(const std::string& tag) {
  std::string pattern = (std::filesystem::temp_directory_path() / ("win16-" + tag + "-XXXXXX")).string();
  // mkdtemp replaces the X's in place, so it needs a writable, NUL-terminated copy.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back(0);
  if (!mkdtemp(buf.data())) return "";
  return buf.data();
}

Session::Session(const std::vector<IniSetting>& win16_ini) {
  root_ = TempDir("session");
  WriteWin16Ini(root_, win16_ini);
  win16::core::AttachTask(0);
  win16::core::StartSession({root_});
  // The test's task is an instance of a module of its own.
  instance_ = win16::core::AdoptTaskAsInstance("TESTTASK");
}

// The directory goes last, once the session has ended; the error_code form keeps a failed removal
// from throwing out of the destructor.
Session::~Session() {
  win16::core::EndSession();
  win16::core::DetachTask();
  std::error_code ec;
  std::filesystem::remove_all(root_, ec);
}

namespace {
std::map<HWND, CallerWindow*>& Callers() {
  static std::map<HWND, CallerWindow*> callers;
  return callers;
}
}  // namespace

CallerWindow::CallerWindow() {
  WNDCLASS wc{};
  wc.lpfnWndProc = &CallerWindow::Proc;
  wc.lpszClassName = "Win16TestCaller";
  RegisterClass(&wc);  // once per session; a second registration fails harmlessly
  // The object pointer reaches Proc with WM_NCCREATE, before CreateWindow returns and hwnd_ is
  // set.
  hwnd_ = CreateWindow("Win16TestCaller", "test caller", WS_OVERLAPPED, 0, 0, 100, 100, 0, 0, 0, this);
}

CallerWindow::~CallerWindow() {
  // Erased first, so messages sent during destruction go to DefWindowProc and not into this
  // object's record.
  Callers().erase(hwnd_);
  if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

LRESULT CallerWindow::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
    Callers()[hwnd] = static_cast<CallerWindow*>(cs->lpCreateParams);
  }
  auto it = Callers().find(hwnd);
  if (it != Callers().end() && (msg >= WM_USER || msg == WM_TIMER)) {
    CallerWindow* self = it->second;
    Received r{msg, wParam, lParam, ""};
    for (UINT m : self->text_messages_)
      if (m == msg && lParam) r.text = reinterpret_cast<const char*>(lParam);
    self->received_.push_back(r);
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

std::vector<Received> CallerWindow::Of(UINT message) const {
  std::vector<Received> out;
  for (auto& r : received_)
    if (r.message == message) out.push_back(r);
  return out;
}

std::optional<Received> CallerWindow::WaitFor(UINT message, int time_limit_ms) {
  // Messages already recorded do not count: with three recorded, the search starts at index 3.
  size_t seen = received_.size();
  std::optional<Received> found;
  PumpUntil(
      [&] {
        for (size_t i = seen; i < received_.size(); ++i) {
          if (received_[i].message == message) {
            found = received_[i];
            return true;
          }
        }
        return false;
      },
      time_limit_ms);
  return found;
}

WindowTask::WindowTask(const char* class_name) {
  std::string name = class_name;
  thread_ = std::thread([this, name] {
    // Stored before the window is made, because the destructor needs the task handle to post
    // WM_QUIT.
    task_ = win16::core::AttachTask(0);
    hwnd_ = CreateWindow(name.c_str(), "", 0, 0, 0, 1, 1, 0, 0, 0, nullptr);
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) DispatchMessage(&msg);
    win16::core::DetachTask();
    ended_ = true;
  });
  PumpUntil([this] { return hwnd_.load() != 0 || ended_.load(); });
}

WindowTask::~WindowTask() {
  PumpUntil([this] { return task_.load() != 0; });
  PostAppMessage(task_, WM_QUIT, 0, 0);
  // join does not dispatch messages, so the thread's end is awaited by pumping first.
  PumpUntil([this] { return ended_.load(); }, 30000);
  thread_.join();
}

// The predicate is tested after each message, so later ones stay queued once it holds. The time
// limit is looked at only when the queue is empty.
bool PumpUntil(const std::function<bool()>& pred, int time_limit_ms) {
  auto deadline = Clock::now() + std::chrono::milliseconds(time_limit_ms);
  for (;;) {
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
      if (pred()) return true;
    }
    if (pred()) return true;
    auto now = Clock::now();
    if (now >= deadline) return false;
    // Real milliseconds left; the wait is scaled by the clock speed. With 100 left at speed 4,
    // TaskWait gets 20 * 4 = 80.
    long left = long(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count());
    // Wait for the next message, timer or socket event, in short slices so
    // that conditions outside the queue (a peer process ending) are seen.
    win16::core::TaskWait(nullptr, 0, std::min(left, 20L) * win16::core::ClockSpeed());
  }
}

void PumpFor(int real_ms) {
  PumpUntil([] { return false; }, real_ms);
}

}  // namespace win16test
