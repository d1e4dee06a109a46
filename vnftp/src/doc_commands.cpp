/*
 * Moves the session through connecting, refreshing, cancelling and disconnecting by changing its
 * state, connection and ready fields around the FTPLINK calls. Connecting and listing only start
 * here: once the request is accepted the ready flag is cleared, and the outcome reaches the frame
 * later as notices. The update handlers read the same fields, so what the menus and buttons offer
 * follows from them. Code that changes one of these fields must keep the others in step.
 */
#include "doc_commands.h"

#include "afx/afxres.h"
#include "connect_dialog.h"
#include "listing_steps.h"
#include "log_window.h"
#include "main_frame.h"
#include "pane_views.h"
#include "program_state.h"
#include "session_doc.h"
#include "transfer_helpers.h"
#include "vnftp_app.h"
#include "win/dosrt.h"

#define ID_CANCEL_OPERATION 32777
#define ID_REFRESH 32776
#define ID_CONNECT 32810

BEGIN_MESSAGE_MAP(CVnftpDoc, CDocument)
ON_COMMAND(ID_FILE_NEW, OnConnectDialog)
ON_COMMAND(ID_CONNECT, OnConnect)
ON_COMMAND(ID_DISCONNECT, OnDisconnect)
ON_COMMAND(ID_CANCEL_OPERATION, OnCancelOperation)
ON_COMMAND(ID_REFRESH, OnRefresh)
ON_UPDATE_COMMAND_UI(ID_FILE_NEW, OnUpdateConnectDialog)
ON_UPDATE_COMMAND_UI(ID_CONNECT, OnUpdateConnect)
ON_UPDATE_COMMAND_UI(ID_DISCONNECT, OnUpdateDisconnect)
ON_UPDATE_COMMAND_UI(ID_CANCEL_OPERATION, OnUpdateCancelOperation)
ON_UPDATE_COMMAND_UI(ID_REFRESH, OnUpdateRefresh)
ON_UPDATE_COMMAND_UI(ID_FILE_OPEN, OnUpdateOpen)
END_MESSAGE_MAP()

int Connect(LPCSTR host) {
  CVnftpDoc* doc = CurrentSession();
  CSplitWnd1* frame = MainFrame();
  // A negative handle means none is held, so one is fetched on first use and kept for later
  // connections. Without a handle the program ends: the modified flag is cleared first, and the
  // exit is posted, not sent, so this function returns before the frame closes.
  if (doc->m_hFtp < 0 && !FTPGETHANDLE(&doc->m_hFtp)) {
    doc->m_hFtp = -1;
    AfxMessageBox(59183, MB_OK);
    doc->SetModifiedFlag(FALSE);
    doc->m_wNoticeParam = ID_APP_EXIT;
    frame->PostMessage(WM_COMMAND, ID_APP_EXIT, 0);
    return 0;
  }
  FTPSETLOSTCONNMSG(doc->m_hFtp, frame->m_hWnd, WM_FTPLOSTCONN);
  doc->m_nState = kStateConnecting;
  doc->m_nConnection = kConnecting;
  CString text;
  AfxFormatString1(text, 59156, host);
  SetStatusText(text);
  FTPSETPORT(doc->m_hFtp, UINT(atoi(doc->m_strPort)));
  if (!ASYNCFTPOPENCONNECTION(doc->m_hFtp, host, frame->m_hWnd, WM_FTPNOTIFY)) {
    AfxMessageBox(41, MB_OK);
    doc->m_nConnection = kNotConnected;
    doc->m_nState = kStateNothing;
    return 0;
  }
  // The session becomes busy only after the request was accepted; a refused one leaves the ready
  // flag alone and puts state and connection back.
  doc->m_bReady = 0;
  return kStateConnecting;
}

void RefreshRemote(LPCSTR path) {
  CVnftpDoc* doc = CurrentSession();
  char directory[260] = "";
  if (!FTPPWD(doc->m_hFtp, directory, sizeof directory)) return;
  doc->m_strRemoteDir = directory;
  if (CRemoteView* view = dynamic_cast<CRemoteView*>(doc->m_pRemoteView))
    if (CWnd* field = view->Control(148)) field->SetWindowText(directory);
  StartRemoteListing(path);
}

void CVnftpDoc::OnConnectDialog() {
  if (!m_bReady) return;
  ProgramState& p = Program();
  if (p.connect_at_once) p.new_session = 1;
  // A session that is connecting or connected is not reused: a second instance is started from the
  // start directory instead.
  if (m_nConnection != kNotConnected) {
    _chdir(p.start_directory);
    StartSecondInstance("-");
    return;
  }
  CConnectDialog dialog(MainFrame());
  if (dialog.DoModal() == IDOK) {
    p.last_host_type = m_nHostType;
    m_strRemoteDir.Empty();
    MainFrame()->SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE);
  } else if (p.connect_at_once) {
    SetModifiedFlag(FALSE);
    // The value 101 makes the frame's OnClose leave the modified flag cleared, so giving up the
    // first connection does not mark the session as changed.
    m_wNoticeParam = 101;
    MainFrame()->SendMessage(WM_COMMAND, ID_APP_EXIT, 0);
  }
}

void CVnftpDoc::OnConnect() {
  m_bEditMode = 0;
  OnConnectDialog();
}

void CVnftpDoc::OnDisconnect() {
  ProgramState& p = Program();
  // A lost connection leaves nothing to confirm, so the question is put only for other reasons.
  if (p.disconnect_reason != DISCONNECT_LOST) {
    p.disconnect_reason = 0;
    if (AfxMessageBox(59178, MB_YESNO) != IDYES) return;
  }
  if (m_nConnection == kLoggedIn) FTPABORT(m_hFtp);
  // The lost or closed connection is closed on FTPLINK's side as well.
  FTPCLOSECONNECTION(m_hFtp, 5);
  m_wNoticeParam = 4;
  m_bReady = 1;
  CSplitWnd1* frame = MainFrame();
  frame->ShowTransferCount();
  if (CRemoteView* view = dynamic_cast<CRemoteView*>(m_pRemoteView)) view->ClearRemote();
  if (frame->m_pProtocolLog) frame->m_pProtocolLog->ClearLines();
  frame->CloseLog(LOG_PROTOCOL);
  frame->CloseLog(LOG_LISTING);
  m_bProtocolLogShown = m_bListingShown = 0;
  ResetSession();
  char untitled[64] = "";
  AfxLoadString(34, untitled, sizeof untitled);
  SetTitle(untitled);
  SetModifiedFlag(FALSE);
  // A path of one blank marks a reset session; the frame's OnClose compares with it and then does
  // not look for a session file.
  m_strPathName = " ";
  p.new_session = 1;
  if (p.disconnect_reason == DISCONNECT_TIMEOUT) {
    p.disconnect_reason = 0;
    return;
  }
  AfxMessageBox(400, MB_OK);
  p.disconnect_reason = 0;
}

void CVnftpDoc::OnCancelOperation() {
  if (AfxMessageBox(61316, MB_YESNO) != IDYES) return;
  m_nRunningType = m_nTransferType;
  m_bReady = 1;
  AfxGetApp()->BeginWaitCursor();
  ShowStatusString(43);
  FTPCANCEL(m_hFtp);
  AfxGetApp()->EndWaitCursor();
  ShowStatusString(59177);
  // What cancelling leaves depends on what was running. A connection attempt returns to not
  // connected, a listing ends normally and shows the names received so far, and other work is
  // marked as failed.
  if (m_nState == kStateConnecting) {
    m_nState = kStateNothing;
    m_nConnection = kNotConnected;
    m_bConnectCancelled = 1;
  } else if (m_nState == kStateListFirst || m_nState == kStateListNext) {
    EndRemoteListing();
  } else {
    m_nState = kStateFailed;
  }
}

void CVnftpDoc::OnRefresh() {
  RefreshRemote(nullptr);
  CSplitWnd1* frame = MainFrame();
  if (frame->m_pProtocolLog) frame->m_pProtocolLog->ClearLines();
  if (m_bListingShown) {
    frame->CloseLog(LOG_LISTING);
    m_bListingShown = 0;
  }
  // UpdateAllViews skips the view it is given; the remote pane is filled by the listing started
  // above.
  UpdateAllViews(m_pRemoteView);
}

void CVnftpDoc::OnUpdateConnectDialog(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bReady == 1); }
void CVnftpDoc::OnUpdateConnect(CCmdUI* pCmdUI) { pCmdUI->Enable(m_nConnection == kNotConnected && m_bReady == 1); }
void CVnftpDoc::OnUpdateDisconnect(CCmdUI* pCmdUI) { pCmdUI->Enable(m_nConnection == kLoggedIn && m_bReady == 1); }
void CVnftpDoc::OnUpdateCancelOperation(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bReady == 0); }
void CVnftpDoc::OnUpdateRefresh(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bReady == 1 && m_nConnection != kNotConnected); }
void CVnftpDoc::OnUpdateOpen(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bReady == 1); }
