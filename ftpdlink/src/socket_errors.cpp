// ShowSocketError and LogSocketError.
#include "socket_errors.h"

#include <cstdio>

#include "notify.h"
#include "windows.h"
#include "winsock.h"

namespace ftpd {

namespace {

// Formats a failed call's name and the thread's last socket error into one text, shown in a
// message box or, with CR LF added, sent to the slot's log.
void FormatSocketError(char (&text)[100], const char* call_name) {
  std::snprintf(text, sizeof text, "Error at: %s,  Code: %d", call_name, WSAGetLastError());
}

}  // namespace

void ShowSocketError(const char* call_name) {
  char text[100];
  FormatSocketError(text, call_name);
  MessageBox(0, text, "FTPDLINK.DLL", MB_ICONHAND);
}

void LogSocketError(int slot, const char* call_name) {
  char text[100];
  FormatSocketError(text, call_name);
  // The longest text, 99 characters, plus CR LF and the terminator takes 102 bytes.
  char line[104];
  std::snprintf(line, sizeof line, "%s\r\n", text);
  LogToApplication(slot, line);
}

}  // namespace ftpd
