// Where the hidden window's socket notices of a transfer go: data-socket
// notices by the data state, control-socket notices of a transfer by the
// control state.
#include "data_side.h"

void OnDataSocketEvent(FtpSession* s, WORD event, WORD error) {
  switch (s->data_state) {
    case FTPSOCK_DATA_LISTENING:
      OnDataAccept(s, event, error);
      return;
    case FTPSOCK_DATA_ACTIVE:
      NoteActivity(s);
      if (s->abort_mark || !IsDataCommand(s->command_state)) return;
      if (!(event & (FD_READ | FD_WRITE | FD_CLOSE))) return;
      g_ftp_commands[s->command_state].on_data(s, event, error);
      return;
    case FTPSOCK_CLOSING:
      // The server has seen the end of the upload's data and closed its side.
      NoteActivity(s);
      OnDataEnded(s);
      return;
    default:
      return;
  }
}

void OnTransferControlEvent(FtpSession* s, WORD event, WORD error) {
  switch (s->control_state) {
    case FTPSOCK_AWAIT_PORT:
      OnPortReply(s, event, error);
      return;
    case FTPSOCK_AWAIT_XFER_REPLY:
    case FTPSOCK_AWAIT_STORE_REPLY:
    case FTPSOCK_FINISHED:
      OnTransferReplies(s, event, error);
      return;
    default:
      return;
  }
}
