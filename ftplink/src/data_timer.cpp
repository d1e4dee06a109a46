// The inactivity timer of a transfer or listing: started with it, restarted
// by every event of its connections, killed when it ends or waits for the
// caller (a full listing buffer). When it fires, the server has been silent
// for a whole period and the operation is torn down.
//
// An event only notes its time; the timer, when it fires early, is set again
// for the rest of the period since the last event. The period thus always
// runs from the last event, without touching the timer on every event.
#include "data_side.h"

namespace {

void Arm(FtpSession* s, DWORD ms) {
  if (!s->hidden_window) return;
  // A timer of the same window and id is replaced.
  SetTimer(s->hidden_window, s->hidden_window, UINT(ms ? ms : 1), nullptr);
  s->transfer_flags |= FTPXFER_TIMER;
}

}  // namespace

void StartInactivityTimer(FtpSession* s) {
  s->activity_tick = Now();
  if (!(s->transfer_flags & FTPXFER_TIMER)) Arm(s, FTP_INACTIVITY_MS);
}

void NoteActivity(FtpSession* s) {
  if (s->transfer_flags & FTPXFER_TIMER) s->activity_tick = Now();
}

void StopInactivityTimer(FtpSession* s) {
  if (!(s->transfer_flags & FTPXFER_TIMER)) return;
  if (s->hidden_window) KillTimer(s->hidden_window, s->hidden_window);
  s->transfer_flags &= WORD(~FTPXFER_TIMER);
}

void OnInactivityTimer(FtpSession* s) {
  bool running = s->transfer_flags & FTPXFER_TIMER;
  s->transfer_flags &= WORD(~FTPXFER_TIMER);
  // A listing that waits for the caller's next call is not stalled.
  if (!running || !IsDataCommand(s->command_state)) {
    ++s->expiry_counter;
    return;
  }
  DWORD quiet = Now() - s->activity_tick;
  if (quiet < FTP_INACTIVITY_MS) {
    Arm(s, FTP_INACTIVITY_MS - quiet);
    return;
  }
  s->expiry_counter = 0;
  // The server is in an unknown state: both connections go.
  ResetDataSide(s);
  CloseControlSocketNow(s);
  s->connect_phase = FTPCONN_NONE;
  s->control_state = 0;
  s->control_event_mask = 0;
  PostCompletion(s, FTPERR_TIMEOUT, reinterpret_cast<LPARAM>(s->reply_line));
}
