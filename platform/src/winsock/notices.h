// Posting WSAAsyncSelect notices and the calls that re-enable them.
#pragma once

#include <vector>

#include "winsock/socket_record.h"

namespace win16::winsock {

// Posts a notice outside the table lock.
struct Notice {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};
void PostNotices(const std::vector<Notice>& notices);
// The re-enabling calls: after recv (data left posts FD_READ again), after a
// send that would block, after accept, after connect.
void ReenableAfterReceive(SOCKET s);
void Reenable(SOCKET s, long events);
// A registration changed: wake the task whose wait polls the socket.
void WakeNoticeTask(const WinSocket& s);

}  // namespace win16::winsock
