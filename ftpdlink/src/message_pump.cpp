// The engine's message pump and its short waits.
#include "message_pump.h"

#include "windows.h"

namespace ftpd {

void PumpMessages() {
  MSG msg;
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // The application's own loop must still see its quit message.
      PostQuitMessage(int(int16_t(msg.wParam)));
      return;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

void WaitBriefly(unsigned ms) {
  UINT timer = SetTimer(0, 0, UINT(ms), nullptr);
  WaitMessage();
  if (timer) KillTimer(0, timer);
}

long NowSeconds() { return long(GetCurrentTime() / 1000); }

}  // namespace ftpd
