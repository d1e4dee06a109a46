// The hidden windows and their procedure FTPDLINKWNDPROC.
#include "hidden_window.h"

#include "connections.h"
#include "data_steps.h"
#include "engine_state.h"

namespace ftpd {

namespace {
// Turns Windows Sockets notices into engine calls. CreateHiddenWindow supplies the windows, and
// the procedure receives their messages, finds the slot through the window's extra word and passes
// control, download and upload events on to their steps. Accept notices need no slot and go
// straight to AcceptClient.
constexpr char kClassName[] = "FTPDLINK.DLL";
}

HWND CreateHiddenWindow() {
  if (!g_engine.class_registered) {
    WNDCLASS wc{};
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = FTPDLINKWNDPROC;
    // Two bytes hold the slot number, which SlotOfWindow reads back as the word at offset 0.
    wc.cbWndExtra = 2;
    wc.hInstance = g_engine.instance;
    wc.lpszClassName = kClassName;
    if (!RegisterClass(&wc)) return 0;
    // Set only after success, so a failed registration is tried again on the next call.
    g_engine.class_registered = 1;
  }
  return CreateWindow(kClassName, "Vantrel FTPD DLL", WS_MINIMIZE | WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, g_engine.instance, nullptr);
}

namespace {

// The slot whose current connection this window serves, or -1.
int SlotOfWindow(HWND hwnd) {
  int slot = int(GetWindowWord(hwnd, 0));
  // The window must also be the slot's present one, so a late message to an earlier window of a
  // reused slot is ignored.
  if (!ValidHandle(slot) || Slot(slot).hidden_window != hwnd) return -1;
  return slot;
}

}  // namespace

}  // namespace ftpd

using namespace ftpd;

LRESULT FTPDLINKWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kMsgAccept:
      return AcceptClient();
    case kMsgControl: {
      int slot = SlotOfWindow(hwnd);
      return slot < 0 ? 0 : ControlEvent(slot, wParam, lParam);
    }
    case kMsgDownload: {
      int slot = SlotOfWindow(hwnd);
      // A notice still queued for an earlier data socket must not drive the present transfer, so
      // the socket in wParam has to match.
      if (slot < 0 || SOCKET(wParam) != Slot(slot).data_socket) return 0;
      if (WSAGETSELECTEVENT(lParam) == FD_CLOSE) {
        DownloadClosed(slot);
        return 1;
      }
      DownloadStep(slot);
      return 1;
    }
    case kMsgUpload: {
      int slot = SlotOfWindow(hwnd);
      if (slot < 0 || SOCKET(wParam) != Slot(slot).data_socket) return 0;
      if (WSAGETSELECTEVENT(lParam) == FD_CLOSE) {
        UploadClosed(slot, WSAGETSELECTERROR(lParam));
        return 1;
      }
      UploadStep(slot);
      return 1;
    }
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}
