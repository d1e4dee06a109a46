// Mouse capture: while a window holds it, every mouse event goes to it as a
// client-area message, with co-ordinates that may lie outside (negative
// ones included), wherever the mouse is.
#include "user/screen_internal.h"

namespace win16::user {
namespace {
HWND& Capture() {
  static HWND capture = 0;
  return capture;
}
void Reset() { Capture() = 0; }
const bool kCaptureHooks = (core::AddSessionHooks(&Reset, &Reset), true);
}  // namespace

void OnCaptureWindowGone(HWND hwnd) {
  if (Capture() && IsSelfOrDescendant(Capture(), hwnd)) Capture() = 0;
}

}  // namespace win16::user

using namespace win16::user;

HWND SetCapture(HWND hwnd) {
  HWND old = IsWindow(Capture()) ? Capture() : 0;
  Capture() = IsWindow(hwnd) ? hwnd : 0;
  return old;
}

void ReleaseCapture() { Capture() = 0; }

HWND GetCapture() { return IsWindow(Capture()) ? Capture() : 0; }
