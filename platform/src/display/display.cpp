// Which backend a session shows its screen with, and the two paths through
// it: changed rectangles going out, input events coming in. The backend
// starts with the session (after the screen exists) and ends with it.
#include "display/display.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

#include "core/subsystems.h"
#include "win/kernel.h"

namespace win16::display {

std::unique_ptr<Backend> MakeX11Backend();  // x11.cpp

namespace {

struct State {
  std::mutex lock;
  std::string requested;
  std::unique_ptr<Backend> backend;
  std::mutex input_lock;
  InputCallback callback = nullptr;
  void* context = nullptr;
};

State& TheState() {
  static State state;
  return state;
}

void OnSessionStart() {
  State& s = TheState();
  std::string name;
  {
    std::lock_guard<std::mutex> guard(s.lock);
    name = s.requested;
  }
  if (name.empty()) {
    char value[32];
    GetPrivateProfileString("display", "backend", "", value, sizeof value, "WIN16.INI");
    name = value;
  }
  if (name.empty() || strcasecmp(name.c_str(), "none") == 0) return;
  std::unique_ptr<Backend> backend;
  if (strcasecmp(name.c_str(), "x11") == 0) backend = MakeX11Backend();
  if (!backend) {
    fprintf(stderr, "win: no display backend named %s: the session runs headless\n", name.c_str());
    return;
  }
  std::string error;
  if (!backend->Start(&error)) {
    fprintf(stderr, "win: cannot show the screen (%s): the session runs headless\n", error.c_str());
    return;
  }
  std::lock_guard<std::mutex> guard(s.lock);
  s.backend = std::move(backend);
}

void OnSessionEnd() {
  State& s = TheState();
  std::unique_ptr<Backend> backend;
  {
    std::lock_guard<std::mutex> guard(s.lock);
    backend = std::move(s.backend);
  }
  if (backend) backend->Stop();
}

// After GDI and before USER, which registers its input callback as it starts
// and so stops taking input before the display goes.
const core::Subsystem kDisplay{"display", core::kRankGdi + 1, &OnSessionStart, &OnSessionEnd};
const bool kJoined = (core::JoinSession(&kDisplay), true);

}  // namespace

void RequestDisplay(const char* backend) {
  State& s = TheState();
  std::lock_guard<std::mutex> guard(s.lock);
  s.requested = backend ? backend : "";
}

bool DisplayActive() {
  State& s = TheState();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.backend != nullptr;
}

void ScreenChanged(const gdi::Box& box) {
  State& s = TheState();
  std::lock_guard<std::mutex> guard(s.lock);
  if (s.backend) s.backend->Present(box);
}

void Flush() {
  State& s = TheState();
  std::lock_guard<std::mutex> guard(s.lock);
  if (s.backend) s.backend->WaitPresented();
}

unsigned long X11Window() {
  State& s = TheState();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.backend ? s.backend->NativeWindow() : 0;
}

void SetInputCallback(InputCallback callback, void* context) {
  State& s = TheState();
  std::lock_guard<std::mutex> guard(s.input_lock);
  s.callback = callback;
  s.context = context;
}

void DeliverInput(const InputEvent& event) {
  State& s = TheState();
  std::lock_guard<std::mutex> guard(s.input_lock);
  if (s.callback) s.callback(event, s.context);
}

}  // namespace win16::display
