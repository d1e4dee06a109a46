/*
 * Collects remote listings that arrive in pieces of up to 200 bytes and turns their lines into
 * list box names. A request is started, each notice appends its piece to the shared text, and a
 * full piece asks for the next one. The remote listing ends by filling the pane's lists, the name
 * check by filling the session's check list. Both use one state per thread, so they must not run
 * at the same time.
 */
#include "listing_steps.h"

#include <cstring>
#include <string>

#include "afx/afxwin.h"
#include "main_frame.h"
#include "pane_views.h"
#include "program_state.h"
#include "session_doc.h"
#include "transfer_helpers.h"

namespace {

struct ListingState {
  char buffer[201] = {};
  // WaitForCheck points this at its caller's buffer for the length of a check and then back at the
  // state's own.
  char* target = buffer;  // the buffer FTPLINK fills
  std::string text;       // what came so far
};

ListingState& Listing() {
  thread_local ListingState state;
  return state;
}

// The names of a listing: each line's last word ("total" lines and blank
// lines left out).
void AddNames(HWND list, const std::string& text) {
  // Lines may end in CR LF, so trailing CRs and blanks go before the last word is taken:
  // "-rw-r--r-- 1 ftp 12 a.txt\r" adds "a.txt", and a bare "a.txt" is added whole.
  if (!list) return;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (line.empty() || line.rfind("total ", 0) == 0) continue;
    size_t blank = line.rfind(' ');
    std::string name = blank == std::string::npos ? line : line.substr(blank + 1);
    ::SendMessage(list, LB_ADDSTRING, 0, LPARAM(name.c_str()));
  }
}

// The piece that came (length bytes) joins the text; the buffer is
// cleared for the next piece.
void TakePiece(LPARAM length) {
  ListingState& l = Listing();
  // A length above 200 is cut to 200, the size requested. The clearing below writes 201 bytes, so
  // a target must be at least that large.
  size_t n = size_t(length) > 200 ? 200 : size_t(length);
  l.text.append(l.target, n);
  std::memset(l.target, 0, 201);
}

}  // namespace

BOOL StartRemoteListing(LPCSTR path) {
  CVnftpDoc* doc = CurrentSession();
  CSplitWnd1* frame = MainFrame();
  ListingState& l = Listing();
  l.target = l.buffer;
  l.text.clear();
  std::memset(l.buffer, 0, sizeof l.buffer);
  FTPSETTYPE(doc->m_hFtp, FTPTYPE_ASCII);
  doc->m_nState = kStateListFirst;
  if (CRemoteView* view = dynamic_cast<CRemoteView*>(doc->m_pRemoteView)) {
    for (int id : {IDC_LONG_LIST, IDC_SHORT_LIST}) {
      if (CWnd* list = view->Control(id)) {
        list->SendMessage(LB_RESETCONTENT, 0, 0);
        list->SendMessage(WM_SETREDRAW, FALSE, 0);
      }
    }
  }
  if (!ASYNCFTPFILENLIST(doc->m_hFtp, path, l.buffer, 200, 1, frame->m_hWnd, WM_FTPNOTIFY)) {
    doc->m_nState = kStateFinished;
    return FALSE;
  }
  doc->m_bReady = 0;
  ShowStatusString(42);
  return TRUE;
}

void RemoteListingStep(int, LPARAM length) {
  CVnftpDoc* doc = CurrentSession();
  if (length == 0) {
    EndRemoteListing();
    return;
  }
  // A listing of 450 bytes comes as 200, 200 and 50, and the short piece ends it. One of exactly
  // 400 bytes needs a further notice of length 0.
  TakePiece(length);
  // Only a full piece has more behind it.
  if (length < 200) {
    EndRemoteListing();
    return;
  }
  doc->m_nState = kStateListNext;
  if (!ASYNCFTPFILENLIST(doc->m_hFtp, nullptr, Listing().target, 200, 0, MainFrame()->m_hWnd, WM_FTPNOTIFY))
    EndRemoteListing();
}

void EndRemoteListing() {
  CVnftpDoc* doc = CurrentSession();
  if (!doc) return;
  if (CRemoteView* view = dynamic_cast<CRemoteView*>(doc->m_pRemoteView)) {
    for (int id : {IDC_LONG_LIST, IDC_SHORT_LIST}) {
      CWnd* list = view->Control(id);
      if (!list) continue;
      AddNames(list->m_hWnd, Listing().text);
      list->SendMessage(WM_SETREDRAW, TRUE, 0);
      list->Invalidate();
    }
  }
  // Emptying the text keeps a second call from adding the same names again.
  Listing().text.clear();
  doc->m_bReady = 1;
  doc->m_nState = kStateFinished;
}

void CheckListingStep(int result, LPARAM length) {
  CVnftpDoc* doc = CurrentSession();
  if (result != 0) {
    // The name could not be listed: that is not a listing that shows it free.
    Listing().text.clear();
    doc->m_nState = kStateFailed;
    return;
  }
  if (length == 0) {
    AddNames(doc->m_hCheckNameList, Listing().text);
    Listing().text.clear();
    doc->m_nState = kStateFinished;
    return;
  }
  TakePiece(length);
  if (length < 200) {
    AddNames(doc->m_hCheckNameList, Listing().text);
    Listing().text.clear();
    doc->m_nState = kStateFinished;
    return;
  }
  doc->m_nState = kStateCheckNext;
  if (!ASYNCFTPGETLIST(doc->m_hFtp, nullptr, Listing().target, 200, 0, MainFrame()->m_hWnd, WM_FTPNOTIFY))
    doc->m_nState = kStateFailed;
}

void WaitForCheck(char* buffer) {
  CVnftpDoc* doc = CurrentSession();
  ListingState& l = Listing();
  // The target must be set before messages are handled, because the notices that fill it are
  // processed inside the loop below. The buffer must stay valid until this function returns.
  l.target = buffer;
  l.text.clear();
  while (doc->m_nState == kStateCheckFirst || doc->m_nState == kStateCheckNext) {
    if (!PumpMessages()) {
      if (CWinApp* app = AfxGetApp()) app->OnIdle(0);
      WaitMessage();
    }
  }
  l.target = l.buffer;
}
