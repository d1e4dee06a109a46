/*
 * Turns each completion notice into the next move of the current session, chosen by its m_nState.
 * DispatchNotice sends an open's result to RunLoginSteps, counts finished files in OneFileDone and
 * passes failures to ReportError, which takes its texts from MessageForResult and ErrorReportText.
 * The functions share the session's m_bReady, which is 0 while an operation runs, its file counts
 * and its state. ReportError changes that state, so what depends on the old state must come before
 * the call, and what depends on the user's choice after it.
 */
#include "notice_dispatch.h"

#include <string>

#include "afx/afxwin.h"
#include "listing_steps.h"
#include "main_frame.h"
#include "notice_texts.h"
#include "pane_views.h"
#include "program_state.h"
#include "session_doc.h"
#include "transfer_helpers.h"

namespace {

std::string LoadText(UINT id) {
  // The buffer starts empty, so an id without a string adds nothing to the texts built from it.
  char text[256] = "";
  AfxLoadString(id, text, sizeof text);
  return text;
}

// One file of a transfer operation is done (states 8, 9, 10 with result 0).
void OneFileDone(CVnftpDoc* doc, LPARAM lParam) {
  int state = doc->m_nState;
  // A completion with lParam 1 does not mark the remote side as changed; a mark set by an earlier
  // file stays.
  if (state == kStateSending && lParam != 1) doc->m_bRemoteChanged = 1;
  // m_nDone does not yet count this file: with a total of 3 the last one arrives at 2. A total of
  // 0 also ends here, since 0 is not below -1.
  if (doc->m_nDone >= doc->m_nTotal - 1) {
    doc->m_bReady = 1;
    doc->m_nTotal = doc->m_nDone = 0;
    doc->m_bDirectoryDrop = 0;
    if (!doc->m_bBatch) {
      if (state == kStateReceiving || state == kStateReceivingList) {
        // The view passed as sender is left out of the update, so the local pane reads its
        // directory again and shows the received files.
        doc->UpdateAllViews(doc->m_pRemoteView);
      } else if (state == kStateSending && doc->m_bRemoteChanged) {
        doc->m_nDeferredMessage = WM_REMOTEREFRESH;
      }
    }
    doc->m_nState = kStateFinished;
    return;
  }
  ++doc->m_nDone;
  // Posted, not sent, so this notice is finished before the next file starts.
  if (state == kStateSending && MainFrame()) MainFrame()->PostMessage(WM_DROPSEND, 0, 0);
}

}  // namespace

LRESULT DispatchNotice(int result, LPARAM lParam) {
  CVnftpDoc* doc = CurrentSession();
  if (!doc) return 1;
  // A lost connection is handled before the switch because it ends the work in whatever state it
  // comes. The listing test must precede ReportError, which overwrites the state.
  if (result == FTPERR_NOT_CONNECTED || result == FTPERR_TIMEOUT) {
    if (doc->m_nState == kStateListFirst || doc->m_nState == kStateListNext) EndRemoteListing();
    ReportError(result, doc->m_nState, reinterpret_cast<LPCSTR>(lParam));
    return 0;
  }
  doc->m_wNoticeParam = WPARAM(result);
  doc->m_lNoticeParam = lParam;
  switch (doc->m_nState) {
    case kStateConnecting:
      RunLoginSteps(result);
      break;
    case kStateListFirst:
    case kStateListNext:
      if (result != 0) {
        // A failed piece is an error whatever its length; the listing ends.
        EndRemoteListing();
        // In the listing states lParam belongs to the piece of the listing, so null is passed and
        // it is not read as reply text.
        ReportError(result, doc->m_nState, nullptr);
      } else if (!doc->m_bReady) {
        RemoteListingStep(result, lParam);
      }
      break;
    case kStateReceiving:
    case kStateSending:
    case kStateReceivingList:
      if (result == 0) {
        OneFileDone(doc, lParam);
      } else {
        // What the user chose in the error report stands: "go on" leaves the
        // operation running with its counts.
        ReportError(result, doc->m_nState, reinterpret_cast<LPCSTR>(lParam));
        if (doc->m_nState != kStateGoOn) {
          // Reached when the session was stopped: clearing the counts keeps this operation's
          // numbers out of the next one.
          doc->m_bReady = 1;
          doc->m_nTotal = doc->m_nDone = 0;
        }
      }
      break;
    case kStateScriptLogin:
      if (result == 0) {
        // A script login has done the whole dialogue already, so success sets the connection
        // directly without RunLoginSteps.
        doc->m_nConnection = kLoggedIn;
        doc->m_bEditMode = 0;
        doc->m_bReady = 1;
      } else {
        ReportError(result, kStateScriptLogin, reinterpret_cast<LPCSTR>(lParam));
        CloseSession();
      }
      break;
    case kStateCheckFirst:
    case kStateCheckNext:
      CheckListingStep(result, lParam);
      break;
    case kStateDirListFirst:
    case kStateDirListNext:
    case kStateNamesFirst:
    case kStateNamesNext:
    case kStateDirWindow:
    case kStateLsWindow:
      // The listing steps of the multi-file operations are not part of this
      // program yet: the operation ends here.
      if (result != 0) ReportError(result, doc->m_nState, reinterpret_cast<LPCSTR>(lParam));
      doc->m_bReady = 1;
      if (doc->m_nState != kStateStopped && doc->m_nState != kStateGoOn) doc->m_nState = kStateFinished;
      break;
    default:
      break;
  }
  return 1;
}

// Needs a current session. On return the session is either stopped and ready, or in kStateGoOn;
// callers read m_nState to learn which. A lost connection always ends as stopped, and it shows its
// box even when errors are quiet.
void ReportError(int result, int state, LPCSTR reply) {
  CVnftpDoc* doc = CurrentSession();
  bool lost = result == FTPERR_NOT_CONNECTED || result == FTPERR_TIMEOUT;
  if (doc->m_bQuietErrors && !lost) {
    // No box, but the session moves on as if the user had stopped, so no
    // wait for a change of state hangs.
    doc->m_bReady = 1;
    doc->m_nState = kStateStopped;
    return;
  }
  // Message boxes let other messages through. A notice arriving meanwhile finds kStateGoOn, for
  // which DispatchNotice has no case, so an ordinary result does not advance the operation behind
  // the box.
  doc->m_nState = kStateGoOn;
  ResultMessage message = MessageForResult(result);
  if (lost) {
    AfxMessageBox(message.string_id, MB_OK);
    // The reason is stored before the command is sent, so it is in place while the disconnect
    // runs. The stopped state is set after it and is what the caller sees.
    Program().disconnect_reason = result == FTPERR_NOT_CONNECTED ? DISCONNECT_LOST : DISCONNECT_TIMEOUT;
    if (CSplitWnd1* frame = MainFrame()) frame->SendMessage(WM_COMMAND, ID_DISCONNECT, 0);
    doc->m_nState = kStateStopped;
    return;
  }
  (void)state;
  // The strings from LoadText are temporaries that live to the end of this statement, long enough
  // for their c_str pointers. With result 1012 the number part reads "(1012)".
  std::string text = ErrorReportText(LoadText(61191).c_str(), LoadText(message.string_id).c_str(), result,
                                     LoadText(69).c_str(), reply);
  AfxMessageBox(text.c_str(), MB_OK);
  // The second box comes only for results whose entry has asks set. Yes keeps the session busy for
  // the remaining files; any other answer falls through to the stop.
  if (message.asks && AfxMessageBox(70, MB_YESNO) == IDYES) {
    doc->m_bReady = 0;
    doc->m_nState = kStateGoOn;
    return;
  }
  doc->m_bReady = 1;
  doc->m_nState = kStateStopped;
}

namespace {

enum class Step { kUser, kPassword, kAccount, kLoggedIn, kEnd };

// The text to send: the session's own unless it is empty or the login
// starts over with prompts; else the prompt's answer. FALSE: cancelled.
bool TextToSend(const CString& stored, int (*prompt)(), const CString& prompted, CString* out) {
  CVnftpDoc* doc = CurrentSession();
  // kLoginAgain means an earlier answer was refused, so the stored text is passed over and the
  // user is asked; otherwise the same refused text would be sent again.
  if (!stored.IsEmpty() && doc->m_nConnection != kLoginAgain) {
    *out = stored;
    return true;
  }
  // Cancelling closes the session here, so on false the caller must return at once and leave the
  // session alone.
  if (prompt() == IDCANCEL) {
    CloseSession();
    return false;
  }
  *out = prompted;
  return true;
}

void LoggedIn(CVnftpDoc* doc) {
  doc->m_nConnection = kLoggedIn;
  doc->SetHostTitle();
  if (!doc->m_strRemoteDir.IsEmpty()) {
    // The session is marked busy around the change of directory, then made ready again before the
    // refresh is sent.
    doc->m_bReady = 0;
    doc->m_nState = kStateConnecting;
    if (CRemoteView* view = dynamic_cast<CRemoteView*>(doc->m_pRemoteView)) {
      if (CWnd* field = view->Control(148)) {
        field->SetWindowText(doc->m_strRemoteDir);
        field->SetFocus();
      }
    }
    FTPCWD(doc->m_hFtp, doc->m_strRemoteDir);
    doc->m_bReady = 1;
    doc->m_nState = kStateFinished;
  }
  // Sent rather than posted, so the refresh handler has returned before MarkConnected runs.
  MainFrame()->SendMessage(WM_REMOTEREFRESH, 0, 0);
  MarkConnected();
}

}  // namespace

// Walks the login as a chain of steps in which the server's answer picks the next one: a user name
// may lead to the password, straight to the account, or with 0 directly to the logged-in step. A
// failed open shows one message with the host's name and closes the session.
void RunLoginSteps(int result) {
  CVnftpDoc* doc = CurrentSession();
  if (result != 0) {
    CString text;
    AfxFormatString1(text, 59155, doc->m_strHost);
    AfxMessageBox(text, MB_OK);
    CloseSession();
    return;
  }
  Step step = Step::kUser;
  while (step != Step::kEnd) {
    // Prompts and boxes of the previous round can let a stop through, so the state is looked at
    // before another text is sent.
    if (doc->m_nState == kStateStopped) return;
    CString text;
    FtpResult r = 0;
    switch (step) {
      case Step::kUser: {
        if (!TextToSend(doc->m_strUser, PromptUser, doc->m_strPromptedUser, &text)) return;
        CopyBounded(Program().path_buffer, sizeof Program().path_buffer, text);
        ShowStatusString(52);
        AfxGetApp()->BeginWaitCursor();
        r = FTPSENDUSERNAME(doc->m_hFtp, Program().path_buffer);
        AfxGetApp()->EndWaitCursor();
        if (r == 0) {
          step = Step::kLoggedIn;
        } else if (r == FTPRES_NEED_PASSWORD) {
          step = Step::kPassword;
        } else if (r == FTPRES_NEED_ACCOUNT) {
          step = Step::kAccount;
        } else {
          AfxMessageBox(59176, MB_OK);
          // The step stays kUser, so the loop comes round again, and kLoginAgain makes TextToSend
          // prompt instead of repeating the refused name.
          doc->m_nConnection = kLoginAgain;
        }
        break;
      }
      case Step::kPassword:
        if (!TextToSend(doc->m_strPassword, PromptPassword, doc->m_strPromptedPassword, &text)) return;
        ShowStatusString(53);
        AfxGetApp()->BeginWaitCursor();
        r = FTPSENDPASSWORD(doc->m_hFtp, text);
        AfxGetApp()->EndWaitCursor();
        if (r == 0) {
          step = Step::kLoggedIn;
        } else if (r == FTPRES_NEED_ACCOUNT) {
          ShowStatusString(54);
          step = Step::kAccount;
        } else {
          // A refused password leaves the loop altogether; what happens next is up to
          // AskRetryLogin.
          AskRetryLogin();
          return;
        }
        break;
      case Step::kAccount:
        if (!TextToSend(doc->m_strAccount, PromptAccount, doc->m_strPromptedAccount, &text)) return;
        AfxGetApp()->BeginWaitCursor();
        r = FTPSENDACCOUNT(doc->m_hFtp, text);
        AfxGetApp()->EndWaitCursor();
        if (r == 0) {
          step = Step::kLoggedIn;
        } else {
          AfxMessageBox(59176, MB_OK);
          doc->m_nConnection = kLoginAgain;
          // Starts over from the user name. Because of kLoginAgain the later steps prompt as well,
          // even where the session has stored texts.
          step = Step::kUser;
        }
        break;
      case Step::kLoggedIn:
        LoggedIn(doc);
        step = Step::kEnd;
        break;
      case Step::kEnd:
        break;
    }
  }
}
