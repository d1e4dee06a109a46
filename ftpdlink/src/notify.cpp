// Sending WM_FTPDNOTIFY to the slot's application window.
#include "notify.h"

#include "engine_state.h"

namespace ftpd {

namespace {

int Send(int slot, int code, LPARAM lparam) {
  if (!ValidHandle(slot)) return 0;
  FtpdSession& s = Slot(slot);
  if (!s.app_window || !IsWindow(s.app_window)) return 0;
  LRESULT result = SendMessage(s.app_window, s.notify_message, WPARAM(code), lparam);
  return int(LOWORD(result)) | (HIWORD(result) ? 0x10000 : 0);
}

}  // namespace

int NotifyApplication(int slot, int code, char* buffer, size_t size) {
  if (size > 0) buffer[size - 1] = '\0';
  int verdict = Send(slot, code, reinterpret_cast<LPARAM>(buffer));
  if (size > 0) buffer[size - 1] = '\0';
  return verdict;
}

int NotifyApplication(int slot, int code) { return Send(slot, code, 0); }

void LogToApplication(int slot, const char* text) {
  // The application gets its own copy, so whatever it does to the text
  // cannot reach the engine's reply or line buffers.
  char copy[FTPD_LIST_BUFFER];
  size_t n = 0;
  for (; text[n] && n + 1 < sizeof copy; ++n) copy[n] = text[n];
  copy[n] = '\0';
  Send(slot, FTPD_CMD_LOG, reinterpret_cast<LPARAM>(copy));
}

}  // namespace ftpd
