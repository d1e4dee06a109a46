// The job after the connection: each step goes out only after the server
// has acknowledged the step before it, with one zero byte.
#include "job_steps.h"

#include <cstring>

#include "client_strings.h"
#include "spool_check.h"
#include "win/dosrt.h"
#include "win/kernel.h"
#include "win/resources.h"
#include "win/user.h"

namespace {

void ArmReplyTimer(ClientState* s) {
  KillTimer(s->window, kTimerReply);
  SetTimer(s->window, kTimerReply, kReplyWaitMs, nullptr);
}

// Appends one control file line (bounded by the control buffer).
void AddLine(ClientState* s, char kind, LPCSTR text) {
  int room = int(sizeof s->control) - s->control_length;
  int length = lstrlen(text);
  if (length + 2 >= room) return;
  s->control[s->control_length++] = kind;
  memcpy(s->control + s->control_length, text, size_t(length));
  s->control_length += length;
  s->control[s->control_length++] = '\n';
  s->control[s->control_length] = 0;
}

void SendDataFileCommand(ClientState* s) {
  s->spool_file = _open(s->spool_path, _O_RDONLY | _O_BINARY);
  if (s->spool_file < 0) {
    ShowStringBox(s, kIdsNoSpoolFile);
    return CleanUp(s);
  }
  LONG length = _filelength(s->spool_file);
  if (length <= 0) return CleanUp(s);
  s->bytes_left = DWORD(length);
  // Jobs sent at the same time must not share a number, or the server takes
  // them for one: a spool file's own number tells them apart.
  int spool_number = DriverSpoolNumber(s->spool_path);
  s->job_number = spool_number ? DWORD(spool_number % 1000) : GetTickCount() & 0x3E7;
  int n = wsprintf(s->send_buffer, "\x03%lu dfA%03d%s\n", (unsigned long)s->bytes_left, int(s->job_number),
                   s->local_host);
  s->state = kDataSending;
  s->data_line_acked = false;
  if (!SendAll(s, s->send_buffer, n)) return CleanUp(s);
}

void SendNextChunk(ClientState* s) {
  if (s->state != kDataSending || !s->data_line_acked || s->spool_file < 0) return;
  int n = int(s->bytes_left < DWORD(kChunkSize) ? s->bytes_left : DWORD(kChunkSize));
  if (_read(s->spool_file, s->send_buffer, unsigned(n)) != n) return CleanUp(s);
  if (!SendAll(s, s->send_buffer, n)) return CleanUp(s);
  s->bytes_left -= DWORD(n);
  if (s->bytes_left > 0) return;
  // The data is out: the chunk timer has nothing more to send.
  KillTimer(s->window, kTimerChunk);
  _close(s->spool_file);
  s->spool_file = -1;
  s->state = kDataDone;
  if (!SendAll(s, "", 1)) return CleanUp(s);
}

// Timer 101 paces the data; without a timer the chunk goes at once.
void ScheduleChunk(ClientState* s) {
  if (!SetTimer(s->window, kTimerChunk, kStepDelayMs, nullptr)) SendNextChunk(s);
}

void SendControlFileCommand(ClientState* s) {
  char job[8];
  wsprintf(job, "%03d", int(s->job_number));
  char name[96];
  s->control_length = 0;
  s->control[0] = 0;
  AddLine(s, 'H', s->local_host);
  AddLine(s, 'P', s->user_name);
  if (s->banner) {
    AddLine(s, 'J', s->spool_path);
    AddLine(s, 'C', s->local_host);
    AddLine(s, 'L', s->user_name);
  }
  wsprintf(name, "dfA%s%s", job, s->local_host);
  if (s->type_letter != 'o') AddLine(s, s->type_letter, name);
  AddLine(s, 'U', name);
  AddLine(s, 'N', s->spool_path);
  int n = wsprintf(s->send_buffer, "\x02%d cfA%s%s\n", s->control_length, job, s->local_host);
  s->state = kControlLine;
  if (!SendAll(s, s->send_buffer, n)) return CleanUp(s);
}

void SendControlFile(ClientState* s) {
  s->state = kControlSent;
  if (!SendAll(s, s->control, s->control_length) || !SendAll(s, "", 1)) return CleanUp(s);
}

// A zero byte from the server: the step before it is taken.
void Acknowledged(ClientState* s) {
  switch (s->state) {
    case kQueueSent:
      return SendDataFileCommand(s);
    case kDataSending:
      // The acknowledgement of the data file command lets the data go; the
      // server says nothing more until the data's zero byte.
      if (!s->data_line_acked) {
        s->data_line_acked = true;
        ScheduleChunk(s);
      }
      return;
    case kDataDone:
      return SendControlFileCommand(s);
    case kControlLine:
      return SendControlFile(s);
    default:
      return CleanUp(s);  // kControlSent: the job is done
  }
}

void Refused(ClientState* s, int received) {
  if (received == 1) {
    char text[64];
    LoadString(s->instance, kIdsRefused, text, sizeof text);
    wsprintf(s->message, "%s: %d", text, int(BYTE(s->reply[0])));
  } else {
    int n = received < 255 ? received : 255;
    memcpy(s->message, s->reply, size_t(n));
    s->message[n] = 0;
  }
  ShowBox(s, s->message);
  CleanUp(s);
}

void OnReadable(ClientState* s) {
  int received = recv(s->socket, s->reply, 256, 0);
  if (received == SOCKET_ERROR) {
    // A notice whose bytes an earlier receive took brings nothing.
    if (WSAGetLastError() == WSAEWOULDBLOCK) return;
    ShowSocketErrorBox(s, "recv");
    return CleanUp(s);
  }
  if (received == 0) {
    ShowStringBox(s, kIdsClosed);
    return CleanUp(s);
  }
  s->reply[received] = 0;
  if (s->reply[0] != 0) return Refused(s, received);
  KillTimer(s->window, kTimerReply);
  Acknowledged(s);
}

}  // namespace

bool SendAll(ClientState* s, const char* data, int length) {
  int sent = 0;
  while (sent < length) {
    int n = send(s->socket, data + sent, length - sent, 0);
    if (n == SOCKET_ERROR) {
      if (WSAGetLastError() == WSAEWOULDBLOCK) continue;
      ShowSocketErrorBox(s, "send");
      return false;
    }
    sent += n;
  }
  WSAAsyncSelect(s->socket, s->window, 0, 0);
  WSAAsyncSelect(s->socket, s->window, WM_LPR_SOCKET, FD_READ | FD_WRITE | FD_CLOSE);
  ArmReplyTimer(s);
  return true;
}

void OnSocketNotice(ClientState* s, WORD event) {
  if (event & (FD_READ | FD_CLOSE)) return OnReadable(s);
  if ((event & FD_WRITE) && s->state == kDataSending && s->data_line_acked) ScheduleChunk(s);
}

void OnChunkTimer(ClientState* s) {
  KillTimer(s->window, kTimerChunk);
  SendNextChunk(s);
}

void OnReplyTimeout(ClientState* s) {
  KillTimer(s->window, kTimerReply);
  ShowStringBox(s, kIdsNoAnswer);
  CleanUp(s);
}

void ShowBox(ClientState* s, LPCSTR text) { MessageBox(s->window, text, "Vantrel LPR", MB_OK); }

void ShowStringBox(ClientState* s, UINT id) {
  LoadString(s->instance, id, s->message, sizeof s->message);
  ShowBox(s, s->message);
}

void ShowSocketErrorBox(ClientState* s, LPCSTR function) {
  char format[64], tail[64];
  LoadString(s->instance, kIdsSocketCall, format, sizeof format);
  LoadString(s->instance, kIdsSocketError, tail, sizeof tail);
  int n = wsprintf(s->message, format, function, WSAGetLastError());
  wsprintf(s->message + n, " %s", tail);
  ShowBox(s, s->message);
}
