// The display backend: what shows the session's screen to a person and
// brings their mouse and keyboard back. One narrow interface: GDI tells it
// which rectangle of the screen changed (it presents it when it can), and it
// hands every input event to the callback that USER's system queue
// registers. A backend runs on a thread of its own and never calls program
// code: the callback only queues the event, and the backend reads the
// screen under the screen's lock.
//
// Headless (no backend) by default; `win --display` or WIN16.INI
// [display] backend=x11 selects the X11 backend, on the X server $DISPLAY
// names. Program code is the same either way.
#pragma once

#include <string>

#include "gdi/surface.h"
#include "win/types.h"

namespace win16::display {

struct InputEvent {
  enum Kind { kMouseMove, kButtonDown, kButtonUp, kWheel, kKeyDown, kKeyUp };
  Kind kind = kMouseMove;
  int x = 0, y = 0;   // screen co-ordinates of the mouse
  int button = 0;     // 1 left, 2 middle, 3 right
  int wheel = 0;      // +120 away from the user, -120 towards
  WORD vk = 0;        // virtual-key code
  BYTE ch = 0;        // the ANSI character the key makes, 0 for none
  WORD scan = 0;      // the hardware key code
  bool shift = false, control = false, alt = false;
};
typedef void (*InputCallback)(const InputEvent& event, void* context);
// Registered by USER; nullptr drops the events. Called on the backend's thread.
void SetInputCallback(InputCallback callback, void* context);
void DeliverInput(const InputEvent& event);  // backends call this

// One backend: made for the session's screen, told what changed, ended with it.
class Backend {
 public:
  virtual ~Backend() = default;
  virtual bool Start(std::string* error) = 0;
  virtual void Present(const gdi::Box& box) = 0;  // from any thread; returns at once
  virtual void WaitPresented() = 0;                // until what was changed so far is shown
  virtual void Stop() = 0;
  virtual unsigned long NativeWindow() const { return 0; }
};

// `win --display`: the session started next shows its screen.
void RequestDisplay(const char* backend);
bool DisplayActive();
// GDI's notice that a box of the screen changed.
void ScreenChanged(const gdi::Box& box);
// Waits until everything drawn so far is on the display (returns at once
// when headless).
void Flush();
// The X window of the X11 backend (0 when none): for tests that look at it.
unsigned long X11Window();

}  // namespace win16::display
