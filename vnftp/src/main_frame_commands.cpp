// The main frame's message map and its own commands: the bars, the log
// windows, the transfer type, the Delete key, the pane sizes, the transfer
// counter, the cursor during an operation and the status bar indicators.
#include <string>
#include <strings.h>

#include "afx/afxres.h"
#include "doc_commands.h"
#include "log_window.h"
#include "main_frame.h"
#include "notice_dispatch.h"
#include "notice_texts.h"
#include "pane_views.h"
#include "program_state.h"
#include "session_doc.h"
#include "transfer_helpers.h"

// Ordinary FTPLINK notices and the lost connection share one handler, which hands on only the two
// parameters and not the message number. Messages of the drop and multi-file steps all lead to one
// handler that returns the session to idle.
BEGIN_MESSAGE_MAP(CSplitWnd1, CFrameWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_WM_QUERYENDSESSION()
ON_WM_SYSCOLORCHANGE()
ON_WM_SETCURSOR()
ON_WM_DROPFILES()
ON_WM_TIMER()
ON_WM_ACTIVATE()
ON_COMMAND(59392, OnViewToolBar)
ON_COMMAND(59393, OnViewStatusBar)
ON_COMMAND(ID_PROTOCOL_LOG, OnProtocolLog)
ON_COMMAND(ID_COMMAND_ENTRY, OnCommandEntry)
ON_COMMAND(ID_TYPE_ASCII, OnTypeAscii)
ON_COMMAND(ID_TYPE_BINARY, OnTypeBinary)
ON_COMMAND(ID_DELETE_KEY, OnDeleteKey)
ON_COMMAND(ID_PANE_SMALLER, OnPaneSmaller)
ON_COMMAND(ID_PANE_LARGER, OnPaneLarger)
ON_COMMAND(ID_REMOTE_DIRS_NARROWER, OnRemoteDirsNarrower)
ON_COMMAND(ID_REMOTE_DIRS_WIDER, OnRemoteDirsWider)
ON_COMMAND(ID_LOCAL_DIRS_NARROWER, OnLocalDirsNarrower)
ON_COMMAND(ID_LOCAL_DIRS_WIDER, OnLocalDirsWider)
ON_COMMAND(ID_OPEN_MARKED, OnOpenMarked)
ON_MESSAGE(WM_FTPNOTIFY, OnFtpNotify)
ON_MESSAGE(WM_FTPLOSTCONN, OnFtpNotify)
ON_MESSAGE(WM_FTPVERBOSE, OnLogLine)
ON_MESSAGE(WM_LOGINSTEPS, OnLoginSteps)
ON_MESSAGE(WM_REMOTEREFRESH, OnRemoteRefresh)
ON_MESSAGE(WM_DROPCOPY, OnDeferredStandIn)
ON_MESSAGE(WM_USER + 102, OnDeferredStandIn)
ON_MESSAGE(WM_DROPSEND, OnDeferredStandIn)
ON_MESSAGE(WM_USER + 105, OnDeferredStandIn)
ON_MESSAGE(WM_DIRRECEIVEDROP, OnDeferredStandIn)
ON_MESSAGE(WM_USER + 107, OnDeferredStandIn)
ON_MESSAGE(WM_USER + 110, OnDeferredStandIn)
ON_MESSAGE(WM_USER + 111, OnDeferredStandIn)
ON_MESSAGE(WM_USER + 112, OnDeferredStandIn)
ON_UPDATE_COMMAND_UI(ID_TYPE_ASCII, OnUpdateTypeAscii)
ON_UPDATE_COMMAND_UI(ID_TYPE_BINARY, OnUpdateTypeBinary)
ON_UPDATE_COMMAND_UI(ID_PROTOCOL_LOG, OnUpdateProtocolLog)
ON_UPDATE_COMMAND_UI(ID_COMMAND_ENTRY, OnUpdateCommandEntry)
ON_UPDATE_COMMAND_UI(59179, OnUpdateProgress)
ON_UPDATE_COMMAND_UI(59145, OnUpdateTypePane)
ON_UPDATE_COMMAND_UI(59142, OnUpdateFilterPane)
ON_UPDATE_COMMAND_UI(59143, OnUpdateTypesPane)
ON_UPDATE_COMMAND_UI(59144, OnUpdateNamesPane)
ON_UPDATE_COMMAND_UI(59392, OnUpdateToolBar)
ON_UPDATE_COMMAND_UI(59393, OnUpdateStatusBar)
END_MESSAGE_MAP()

namespace {
CVnftpDoc* Doc() { return CurrentSession(); }
}  // namespace

// Commands from the bars' controls go through the frame's routing as
// commands and notifications do.
BOOL CSplitWnd1::OnCommand(WPARAM wParam, LPARAM lParam) { return CFrameWnd::OnCommand(wParam, lParam); }

void CSplitWnd1::OnViewToolBar() {
  CVnftpDoc* doc = Doc();
  // The flag is flipped first because both the visibility and the menu's check mark are taken from
  // it. The new layout then gives the bar's space to the splitter or takes it back.
  doc->m_bToolBarShown = !doc->m_bToolBarShown;
  m_wndToolBar.ShowWindow(doc->m_bToolBarShown ? SW_SHOW : SW_HIDE);
  RecalcLayout();
}

void CSplitWnd1::OnViewStatusBar() {
  CVnftpDoc* doc = Doc();
  doc->m_bStatusBarShown = !doc->m_bStatusBarShown;
  m_wndStatusBar.ShowWindow(doc->m_bStatusBarShown ? SW_SHOW : SW_HIDE);
  RecalcLayout();
}

void CSplitWnd1::OnUpdateToolBar(CCmdUI* pCmdUI) { pCmdUI->SetCheck(Doc() && Doc()->m_bToolBarShown); }
void CSplitWnd1::OnUpdateStatusBar(CCmdUI* pCmdUI) { pCmdUI->SetCheck(Doc() && Doc()->m_bStatusBarShown); }

// The slot is a reference to the frame's pointer for this kind, so an open window is returned as
// it is and a new one is stored only after it opened. The session's shown flag is set in both
// cases; NULL means the window could not be created.
CLogWindow* CSplitWnd1::OpenLog(int kind) {
  CLogWindow*& slot = kind == LOG_LISTING ? m_pListingLog : m_pProtocolLog;
  if (!slot) {
    CLogWindow* log = new CLogWindow(kind);
    if (!log->Open(this)) {
      delete log;
      return nullptr;
    }
    slot = log;
  }
  if (CVnftpDoc* doc = Doc()) (kind == LOG_LISTING ? doc->m_bListingShown : doc->m_bProtocolLogShown) = 1;
  return slot;
}

void CSplitWnd1::CloseLog(int kind) {
  CLogWindow*& slot = kind == LOG_LISTING ? m_pListingLog : m_pProtocolLog;
  if (slot) {
    CLogWindow* log = slot;
    // The slot is emptied before the window goes, so the frame offers no pointer to a window being
    // destroyed. The object deletes itself in PostNcDestroy and must not be deleted here. The
    // shown flags are left to the callers.
    slot = nullptr;
    log->DestroyWindow();
  }
}

void CSplitWnd1::ToggleProtocolLog() {
  CVnftpDoc* doc = Doc();
  doc->m_bProtocolLogShown = !doc->m_bProtocolLogShown;
  if (doc->m_bProtocolLogShown) {
    if (!m_pProtocolLog) OpenLog(LOG_PROTOCOL);
    // The log can be switched on before any connection, so the handle is fetched here if the
    // session has none yet.
    if (doc->m_hFtp < 0) FTPGETHANDLE(&doc->m_hFtp);
    FTPSETVERBOSE(doc->m_hFtp, TRUE, m_hWnd, WM_FTPVERBOSE);
  } else {
    // The verbose channel is switched off before the window closes, since OnLogLine opens the
    // window again for a line that still arrives.
    FTPSETVERBOSE(doc->m_hFtp, FALSE, m_hWnd, WM_FTPVERBOSE);
    CloseLog(LOG_PROTOCOL);
    if (doc->m_bListingShown) CloseLog(LOG_LISTING);
    doc->m_bProtocolLogShown = doc->m_bListingShown = 0;
    // This drops the stored place, so the next protocol log opens where the template puts it.
    doc->m_rcProtocolLog.top = doc->m_rcProtocolLog.right = -1;
  }
}

void CSplitWnd1::OnProtocolLog() { ToggleProtocolLog(); }

void CSplitWnd1::OnCommandEntry() {
  // The command entry dialog runs the command language, which comes later:
  // the window opens and closes and runs nothing yet.
  if (m_pCommandEntry) return;
  CDialog* dialog = new CDialog(138u, this);
  if (dialog->Create(138u, this)) {
    // The pointer is kept only for a dialog that was created; while it is set, a second one cannot
    // be opened.
    m_pCommandEntry = dialog;
    dialog->ShowWindow(SW_SHOW);
  } else {
    delete dialog;
  }
}

void CSplitWnd1::OnUpdateCommandEntry(CCmdUI* pCmdUI) {
  // The pointer is cleared once the window is gone, which makes the command available again.
  if (m_pCommandEntry && !::IsWindow(m_pCommandEntry->m_hWnd)) m_pCommandEntry = nullptr;
  pCmdUI->Enable(m_pCommandEntry == nullptr);
}

LRESULT CSplitWnd1::OnLogLine(WPARAM wParam, LPARAM lParam) {
  CVnftpDoc* doc = Doc();
  if (!doc || doc->m_bQuietLog) return 0;
  // A line opens its window if needed, so the log appears with the first text. A wParam of 1
  // selects the listing window, other values the protocol log.
  CLogWindow* log = OpenLog(wParam == 1 ? LOG_LISTING : LOG_PROTOCOL);
  LPCSTR text = reinterpret_cast<LPCSTR>(lParam);
  if (!log || !text) return 0;
  // A password or account sent with PASS or ACCT is never shown.
  if (strncasecmp(text, "PASS ", 5) == 0 || strncasecmp(text, "ACCT ", 5) == 0) {
    char masked[16];
    CopyBounded(masked, sizeof masked, text);
    // Cutting after five characters keeps the command and its blank: "PASS secret" is logged as
    // "PASS ********". The fixed number of stars does not give away the length.
    masked[5] = 0;
    std::string line = std::string(masked) + "********";
    log->AddLine(line.c_str());
    return 0;
  }
  log->AddLine(text);
  return 0;
}

void CSplitWnd1::SetTransferType(int type) {
  CVnftpDoc* doc = Doc();
  doc->m_nTransferType = type;
  doc->UpdateAllViews(nullptr);
  // During an operation only the chosen type changes. The running type stays as it is, so the
  // status bar still names the type of the transfer under way.
  if (doc->m_bReady) {
    doc->m_nState = kStateGoOn;
    doc->m_nRunningType = type;
  }
  AfxRunIdleUpdate();
}

void CSplitWnd1::OnTypeAscii() { SetTransferType(FTPTYPE_ASCII); }
void CSplitWnd1::OnTypeBinary() { SetTransferType(FTPTYPE_BINARY); }
void CSplitWnd1::OnUpdateTypeAscii(CCmdUI* pCmdUI) { pCmdUI->SetCheck(Doc() && Doc()->m_nTransferType == 1); }
void CSplitWnd1::OnUpdateTypeBinary(CCmdUI* pCmdUI) { pCmdUI->SetCheck(Doc() && Doc()->m_nTransferType == 2); }
void CSplitWnd1::OnUpdateProtocolLog(CCmdUI* pCmdUI) { pCmdUI->SetCheck(Doc() && Doc()->m_bProtocolLogShown); }

void CSplitWnd1::OnDeleteKey() {
  CVnftpDoc* doc = Doc();
  bool selection = false;
  for (int pane = 0; pane < 2; ++pane) {
    int id = pane == 0 ? doc->m_nLocalListId : doc->m_nRemoteListId;
    // The test is for more than 0 because a list box without multiple selection answers LB_ERR,
    // which is -1.
    if (CWnd* list = PaneControl(pane, id)) selection |= list->SendMessage(LB_GETSELCOUNT, 0, 0) > 0;
  }
  HWND focus = ::GetFocus();
  // A selection in either pane turns the key into the delete command. Otherwise it is passed to
  // the focused window, so that an edit field can still delete a character.
  if (selection && doc->m_bReady) {
    SendMessage(WM_COMMAND, ID_DELETE_FILES, 0);
  } else if (focus) {
    ::SendMessage(focus, WM_KEYDOWN, VK_DELETE, 0);
  }
}

void CSplitWnd1::OnPaneSmaller() {
  int cur, min;
  m_wndSplitter.GetRowInfo(0, cur, min);
  // Only the ideal height changes and the minimum is passed back as read. The splitter moves its
  // panes at RecalcLayout, not here.
  m_wndSplitter.SetRowInfo(0, cur - 4, min);
  m_wndSplitter.RecalcLayout();
}

void CSplitWnd1::OnPaneLarger() {
  int cur, min;
  m_wndSplitter.GetRowInfo(0, cur, min);
  m_wndSplitter.SetRowInfo(0, cur + 4, min);
  m_wndSplitter.RecalcLayout();
}

// Widens or narrows a pane's directory list by delta and gives the file list the rest. With the
// directory list at left 3 and 100 wide, in a pane 300 wide, a delta of -4 makes it 96 wide; the
// file list then starts at 3 + 96 + 5 = 104 and is 196 wide.
void CSplitWnd1::MoveDirectoryList(int pane, int delta) {
  CPaneView* view = dynamic_cast<CPaneView*>(m_wndSplitter.GetPane(pane, 0));
  CVnftpDoc* doc = Doc();
  if (!view || !doc) return;
  CWnd* dirs = view->Control(145);
  CWnd* files = view->Control(pane == 0 ? doc->m_nLocalListId : doc->m_nRemoteListId);
  CWnd* header = view->Control(174);
  if (!dirs || !files) return;
  RECT pane_rect, r, head{0, 0, 0, 0};
  view->GetClientRect(&pane_rect);
  dirs->GetWindowRect(&r);
  // MoveWindow expects coordinates of the parent view, while GetWindowRect gives screen
  // coordinates.
  view->ScreenToClient(&r);
  if (header) {
    header->GetWindowRect(&head);
    view->ScreenToClient(&head);
  }
  int width = r.right - r.left + delta;
  // Narrowing stops at a strip of 2: from 9 the result would be 5, which becomes 2, and further
  // steps stay there. Widening from 2 gives 6, as the limit applies to negative deltas only.
  if (delta < 0 && width < 6) width = 2;
  if (width > pane_rect.right - 3) width = pane_rect.right - 3;
  dirs->MoveWindow(r.left, r.top, width, r.bottom - r.top);
  int left = r.left + width + 5;
  // Without a header control its rectangle is all zero and the file list starts at 6.
  int top = head.bottom + 6;
  files->MoveWindow(left, top, pane_rect.right - left, pane_rect.bottom - top);
  doc->m_bLayoutChanged = 1;
}

void CSplitWnd1::OnRemoteDirsNarrower() { MoveDirectoryList(1, -4); }
void CSplitWnd1::OnRemoteDirsWider() { MoveDirectoryList(1, 4); }
void CSplitWnd1::OnLocalDirsNarrower() { MoveDirectoryList(0, -4); }
void CSplitWnd1::OnLocalDirsWider() { MoveDirectoryList(0, 4); }

void CSplitWnd1::OnOpenMarked() {
  CVnftpDoc* doc = Doc();
  doc->m_wNoticeParam = 23;
  // SendMessage returns only after the open command has been handled, so 23 is in place while it
  // runs and the resets below cannot come too early.
  SendMessage(WM_COMMAND, ID_FILE_OPEN, 0);
  doc->m_bEditMode = 0;
  Program().edit_mode = 0;
  doc->m_wNoticeParam = 0;
}

void CSplitWnd1::ShowTransferCount() {
  CVnftpDoc* doc = Doc();
  // The counter is written only during a send, a receive or a received list; at other times the
  // pane keeps its last text.
  if (!doc || doc->m_bReady) return;
  if (doc->m_nState != kStateReceiving && doc->m_nState != kStateSending && doc->m_nState != kStateReceivingList)
    return;
  m_wndStatusBar.SetPaneText(1, KilobyteCounterText(FTPQUERYXFER(doc->m_hFtp)).c_str());
}

void CSplitWnd1::OnTimer(UINT) { ShowTransferCount(); }

void CSplitWnd1::OnUpdateProgress(CCmdUI* pCmdUI) {
  pCmdUI->Enable(TRUE);
  // The pane gets its own text back, so enabling it does not replace the counter that
  // ShowTransferCount wrote.
  pCmdUI->SetText(m_wndStatusBar.GetPaneText(1));
}

void CSplitWnd1::OnUpdateTypePane(CCmdUI* pCmdUI) {
  CVnftpDoc* doc = Doc();
  if (!doc) return;
  int type = 0;
  // An idle session shows the chosen type and a transfer the type it runs with. In other busy
  // states, such as connecting, the type stays 0 and the pane's text is left alone.
  if (doc->m_bReady)
    type = doc->m_nTransferType;
  else if (doc->m_nState == kStateReceiving || doc->m_nState == kStateSending || doc->m_nState == kStateReceivingList)
    type = doc->m_nRunningType;
  pCmdUI->Enable(TRUE);
  if (type == 0) {
    pCmdUI->SetText(m_wndStatusBar.GetPaneText(2));
    return;
  }
  pCmdUI->SetText(type == FTPTYPE_ASCII ? "Ascii" : "Binary");
}

void CSplitWnd1::OnUpdateFilterPane(CCmdUI* pCmdUI) {
  CVnftpDoc* doc = Doc();
  // A disabled pane is drawn without its text, so the indicator appears only while a filter is on
  // in either pane.
  pCmdUI->Enable(doc && (doc->m_bLocalFilter || doc->m_bRemoteFilter));
}

void CSplitWnd1::OnUpdateTypesPane(CCmdUI* pCmdUI) { pCmdUI->Enable(Doc() && Doc()->m_bTypeByExtension); }
void CSplitWnd1::OnUpdateNamesPane(CCmdUI* pCmdUI) { pCmdUI->Enable(Doc() && Doc()->m_bTranslateNames); }

BOOL CSplitWnd1::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  CVnftpDoc* doc = Doc();
  // The busy cursor covers the splitter and its children only, so the bars keep the normal one and
  // show that cancelling is still possible. TRUE stops Windows from setting another cursor.
  if (doc && !doc->m_bReady && pWnd &&
      (pWnd->m_hWnd == m_wndSplitter.m_hWnd || ::IsChild(m_wndSplitter.m_hWnd, pWnd->m_hWnd))) {
    SetCursor(Program().busy_cursor ? Program().busy_cursor : LoadCursor(0, IDC_WAIT));
    return TRUE;
  }
  return CFrameWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CSplitWnd1::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
  CFrameWnd::OnActivate(nState, pWndOther, bMinimized);
  // Only activation by a mouse click refreshes the views, and the remote view is passed as the one
  // to skip.
  if (nState == WA_CLICKACTIVE)
    if (CVnftpDoc* doc = Doc()) doc->UpdateAllViews(doc->m_pRemoteView);
}

void CSplitWnd1::OnSysColorChange() { CWnd::OnSysColorChange(); }

// The cast restores the sign of a 16-bit result: a wParam of 0xFFFF arrives as -1, not 65535.
LRESULT CSplitWnd1::OnFtpNotify(WPARAM wParam, LPARAM lParam) { return DispatchNotice(short(wParam), lParam); }

LRESULT CSplitWnd1::OnLoginSteps(WPARAM wParam, LPARAM) {
  RunLoginSteps(short(wParam));
  return 0;
}

LRESULT CSplitWnd1::OnRemoteRefresh(WPARAM, LPARAM) {
  RefreshRemote(nullptr);
  return 0;
}

// The deferred steps of the drop and multi-file operations, which come
// later: a drop they would take is released and the session is ready again.
LRESULT CSplitWnd1::OnDeferredStandIn(WPARAM, LPARAM) {
  CVnftpDoc* doc = Doc();
  if (!doc) return 0;
  if (doc->m_hDrop) {
    DragFinish(HDROP(doc->m_hDrop));
    // DragFinish frees the drop's memory, so the handle is cleared to keep a later message from
    // releasing it again.
    doc->m_hDrop = 0;
  }
  doc->m_nTotal = doc->m_nDone = 0;
  doc->m_bReady = 1;
  doc->m_nState = kStateFinished;
  return 0;
}
