/*
 * Asks the questions around a transfer, copies local files, prompts for login data and ends or
 * retries the connection. The routines work on the document from CurrentSession() and the frame
 * from MainFrame(), and leave prompted text and connection changes in the document's fields.
 * AskRemoteOverwrite starts an asynchronous listing and waits for its outcome. CopyLocalFile does
 * its work in one call but dispatches messages between blocks, so other handlers can run in the
 * middle of a copy.
 */
#include "transfer_helpers.h"

#include <cstring>
#include <memory>
#include <string>

#include "afx/afxwin.h"
#include "listing_steps.h"
#include "log_window.h"
#include "main_frame.h"
#include "program_state.h"
#include "session_doc.h"
#include "win/dos.h"
#include "win/dosrt.h"

namespace {

CString Formatted1(UINT id, LPCSTR a) {
  CString s;
  AfxFormatString1(s, id, a);
  return s;
}

CString Formatted2(UINT id, LPCSTR a, LPCSTR b) {
  CString s;
  AfxFormatString2(s, id, a, b);
  return s;
}

CString ToAnsi(LPCSTR oem) {
  CString s(oem);
  s.OemToAnsi();
  return s;
}

// A file's DOS date and time (INT 21h 5700h/5701h on its handle).
bool GetFileTime(int handle, WORD* date, WORD* time) {
  DOSREGS r{};
  r.AX = 0x5700;
  r.BX = WORD(handle);
  DOS3Call(&r);
  // DOS reports failure through the carry flag. Date and time are then left unset, so the caller
  // must test the result before using them.
  if (r.Carry()) return false;
  *time = r.CX;
  *date = r.DX;
  return true;
}

void SetFileTime(int handle, WORD date, WORD time) {
  DOSREGS r{};
  r.AX = 0x5701;
  r.BX = WORD(handle);
  r.CX = time;
  r.DX = date;
  DOS3Call(&r);
}

class CPromptDialog : public CDialog {
 public:
  CPromptDialog(UINT id, CString* target) : CDialog(id, MainFrame()), m_target(target) {}
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    SetStatusText("");
    if (CWnd* edit = GetDlgItem(129)) edit->SetFocus();
    // FALSE tells Windows to leave the focus where SetFocus put it.
    return FALSE;
  }
  // The target is written on OK only, so Cancel keeps its earlier text. The buffer holds 127
  // characters and the zero byte; longer input is cut.
  void OnOK() override {
    char text[128] = "";
    GetDlgItemText(129, text, sizeof text);
    *m_target = text;
    EndDialog(IDOK);
  }

 private:
  CString* m_target;
};

}  // namespace

int AskLocalOverwrite(LPCSTR local_name, BOOL three_buttons) {
  if (_access(local_name, 0) != 0) return IDYES;
  return AfxMessageBox(Formatted1(57348, ToAnsi(local_name)), three_buttons ? MB_YESNOCANCEL : MB_YESNO);
}

bool RemoteOverwriteNeedsQuestion(RemoteCheck outcome, int names_listed) {
  return outcome == kRemoteCheckFailed || names_listed > 0;
}

// Lends two invisible list boxes to the listing through the document's fields, then decides by the
// final state and the number of names in the first box. IDCANCEL is also the result when there is
// no document or frame, a list box cannot be created or the listing does not start.
int AskRemoteOverwrite(LPCSTR remote_name) {
  CVnftpDoc* doc = CurrentSession();
  CSplitWnd1* frame = MainFrame();
  if (!doc || !frame) return IDCANCEL;
  std::unique_ptr<char[]> buffer(new char[201]());
  char name[257];
  CopyBounded(name, sizeof name, remote_name);
  doc->m_bChecking = 1;
  FTPSETTYPE(doc->m_hFtp, FTPTYPE_ASCII);
  HWND names = ::CreateWindow("LISTBOX", "", WS_CHILD | LBS_SORT, 0, 0, 0, 0, frame->m_hWnd, 0, AfxGetInstanceHandle(),
                              nullptr);
  HWND dirs = ::CreateWindow("LISTBOX", "", WS_CHILD | LBS_SORT, 0, 0, 0, 0, frame->m_hWnd, 0, AfxGetInstanceHandle(),
                             nullptr);
  int answer = IDCANCEL;
  if (!names || !dirs) {
    AfxMessageBox(11, MB_OK);
  } else {
    doc->m_hCheckNameList = names;
    doc->m_hCheckDirList = dirs;
    doc->m_strCheckName = name;
    doc->m_pListingText = nullptr;
    if (ASYNCFTPGETLIST(doc->m_hFtp, name, buffer.get(), 200, 1, frame->m_hWnd, WM_FTPNOTIFY)) {
      doc->m_nState = kStateCheckFirst;
      doc->m_bReady = 0;
      WaitForCheck(buffer.get());
      RemoteCheck outcome = doc->m_nState == kStateFailed ? kRemoteCheckFailed : kRemoteCheckListed;
      int listed = int(::SendMessage(names, LB_GETCOUNT, 0, 0));
      answer = RemoteOverwriteNeedsQuestion(outcome, listed)
                   ? AfxMessageBox(Formatted1(57349, ToAnsi(name)), MB_YESNOCANCEL)
                   : IDYES;
      // The check may run inside a multi-file operation. At 2 of 5 files done the counters and the
      // busy state must stay; at 0 of 0 the session becomes ready again.
      if (doc->m_nDone >= doc->m_nTotal) {
        doc->m_bReady = 1;
        doc->m_nDone = doc->m_nTotal = 0;
      }
    }
  }
  // The fields are cleared before the windows are destroyed, so that nobody reaches a dead list
  // box through them.
  doc->m_hCheckNameList = doc->m_hCheckDirList = 0;
  doc->m_bChecking = 0;
  if (names) ::DestroyWindow(names);
  if (dirs) ::DestroyWindow(dirs);
  return answer;
}

// A result of 1 does not prove that the file was copied: it also comes back when the user answers
// Yes after a failure.
int CopyLocalFile(LPCSTR source, LPCSTR destination) {
  CVnftpDoc* doc = CurrentSession();
  SetStatusText(Formatted2(4, ToAnsi(source), ToAnsi(destination)));
  // Writing by others is denied while the file is open, so the source cannot change during the
  // copy.
  int in = _sopen(source, _O_RDONLY | _O_BINARY, _SH_DENYWR);
  if (in < 0) return AfxMessageBox(Formatted1(5, ToAnsi(source)), MB_YESNO) == IDYES ? 1 : 0;
  // _O_EXCL refuses an existing destination, so an agreed overwrite needs the old file removed
  // before this call.
  int out = _open(destination, _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY);
  if (out < 0) {
    _close(in);
    CString text = Formatted1(59154, ToAnsi(destination));
    // Going on is offered only when the operation has more than one file; a single file gets a
    // plain message and ends with 0.
    if (doc && doc->m_nTotal > 1) {
      char more[128] = "";
      AfxLoadString(59153, more, sizeof more);
      text += more;
      return AfxMessageBox(text, MB_YESNO) == IDYES ? 1 : 0;
    }
    AfxMessageBox(text, MB_OK);
    return 0;
  }
  std::unique_ptr<char[]> block(new (std::nothrow) char[2048]);
  if (!block) {
    _close(in);
    _close(out);
    _unlink(destination);
    AfxMessageBox(6, MB_OK);
    return 0;
  }
  bool failed = false;
  for (;;) {
    int n = _read(in, block.get(), 2048);
    if (n == 0) break;
    // A short write, such as 1024 of 2048 bytes on a full disk, counts as a failure like a read
    // error.
    if (n < 0 || _write(out, block.get(), unsigned(n)) != n) {
      failed = true;
      break;
    }
    PumpMessages();
  }
  if (failed) {
    // Nothing half copied stays behind, and nothing is reported as done.
    _close(in);
    _close(out);
    _unlink(destination);
    return AfxMessageBox(Formatted1(7, ToAnsi(source)), MB_YESNO) == IDYES ? 1 : 0;
  }
  WORD date, time;
  // Done after the last write, which would otherwise set a new date, and before the closes, since
  // both calls need open handles.
  if (GetFileTime(in, &date, &time)) SetFileTime(out, date, time);
  _close(in);
  _close(out);
  return 1;
}

void ShowStatusString(UINT id) {
  char text[256] = "";
  AfxLoadString(id, text, sizeof text);
  SetStatusText(text);
}

void SetStatusText(LPCSTR text) {
  CSplitWnd1* frame = MainFrame();
  if (!frame || !frame->m_wndStatusBar.m_hWnd) return;
  frame->m_wndStatusBar.SetWindowText(text);
  // Paints at once, because the caller may start long work before the next paint message is
  // handled.
  frame->m_wndStatusBar.UpdateWindow();
}

// Messages go straight to their windows, without the accelerator and TranslateMessage steps of the
// framework's loop. The loop ends on an empty queue, so the result is FALSE each time.
BOOL PumpMessages() {
  MSG msg;
  BOOL got = FALSE;
  while ((got = PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) != FALSE) DispatchMessage(&msg);
  return got;
}

// Needs a current session, as do the two prompts below: the address of its field is taken without
// a test.
int PromptUser() {
  CPromptDialog dialog(128, &CurrentSession()->m_strPromptedUser);
  return dialog.DoModal();
}

int PromptPassword() {
  CPromptDialog dialog(130, &CurrentSession()->m_strPromptedPassword);
  return dialog.DoModal();
}

int PromptAccount() {
  CPromptDialog dialog(129, &CurrentSession()->m_strPromptedAccount);
  return dialog.DoModal();
}

void MarkConnected() {
  CVnftpDoc* doc = CurrentSession();
  doc->m_nConnection = kLoggedIn;
  doc->m_bEditMode = 0;
}

// The session counts as closed and ready before FTPCLOSECONNECTION is called, whatever that call
// returns.
FtpResult CloseSession() {
  CVnftpDoc* doc = CurrentSession();
  doc->m_nConnection = kNotConnected;
  doc->m_bReady = 1;
  return FTPCLOSECONNECTION(doc->m_hFtp, 5);
}

// Retry does not log in here. It leaves a WM_FTPNOTIFY with both parameters 0 in the document, and
// SessionIdleSteps posts it to the frame at the next idle time, with the connection word at
// kLoginAgain.
void AskRetryLogin() {
  CVnftpDoc* doc = CurrentSession();
  if (AfxMessageBox(57620, MB_RETRYCANCEL) != IDRETRY) {
    CloseSession();
    return;
  }
  doc->m_nConnection = kLoginAgain;
  doc->m_nDeferredMessage = WM_FTPNOTIFY;
  doc->m_wNoticeParam = 0;
  doc->m_lNoticeParam = 0;
}

FtpResult VerboseOffProtocolLog() {
  CVnftpDoc* doc = CurrentSession();
  CSplitWnd1* frame = MainFrame();
  // The pointer is dropped even when there is no document and the verbose call is left out.
  if (frame) frame->m_pProtocolLog = nullptr;
  return doc && frame ? FTPSETVERBOSE(doc->m_hFtp, FALSE, frame->m_hWnd, WM_FTPVERBOSE) : FtpResult(0);
}

FtpResult VerboseOffListingLog() {
  CVnftpDoc* doc = CurrentSession();
  CSplitWnd1* frame = MainFrame();
  if (frame) frame->m_pListingLog = nullptr;
  return doc && frame ? FTPSETVERBOSE(doc->m_hFtp, FALSE, frame->m_hWnd, WM_FTPVERBOSE) : FtpResult(0);
}
