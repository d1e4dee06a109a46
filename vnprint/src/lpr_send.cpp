// The send buffer shared by every exchange: bytes are queued, then sent
// as far as the socket takes them; a send that went out posts SEND_MORE,
// so the next step follows from the message loop.
#include <cstring>

#include "lpr_engine.h"
#include "messages.h"
#include "vnprint_ids.h"

BOOL QueueSendByte(JobSettings& s, BYTE b, BOOL bLast) {
  if (s.bAbort) return FALSE;
  if (s.nSendOffset + s.nSendCount >= int(sizeof s.sendBuf)) return FALSE;
  s.sendBuf[s.nSendOffset + s.nSendCount] = b;
  ++s.nSendCount;
  if (bLast) s.bLastChunk = 1;
  return TRUE;
}

BOOL QueueSendText(JobSettings& s, const std::string& text) {
  for (char c : text)
    if (!QueueSendByte(s, BYTE(c))) return FALSE;
  return TRUE;
}

BOOL FlushSendBuffer(JobSettings& s) {
  if (s.nSendCount == 0) return TRUE;
  int sent = send(s.hSocket, reinterpret_cast<const char*>(s.sendBuf + s.nSendOffset), s.nSendCount, 0);
  if (sent == SOCKET_ERROR) {
    int error = WSAGetLastError();
    if (error == WSAEWOULDBLOCK) return TRUE;  // FD_WRITE follows
    ShowMessage(IDS_SEND_FAILED, long(error));
    s.bAbort = 1;
    return FALSE;
  }
  if (sent < s.nSendCount) {
    s.nSendCount = short(s.nSendCount - sent);
    s.nSendOffset = short(s.nSendOffset + sent);
  } else {
    s.nSendCount = 0;
    s.nSendOffset = 0;
    s.bLastChunk = 0;
  }
  ExpectAnswer(s);
  PostMessage(s.hFrameWnd, WM_PRINTNOTIFY, WPARAM(s.hSocket), MAKELPARAM(SEND_MORE, 0));
  return TRUE;
}
