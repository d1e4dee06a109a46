/*
 * Runs the window of one client session, from taking it over to releasing its handle.
 * OnInitialUpdate copies the account and session from the current look-out; after that the
 * engine's notices arrive at OnFtpdNotify, which answers log, USER, PASS and QUIT in any state and
 * file commands only while m_bConnectionOpen is set. USER fills m_candidate, and SwitchAccounts
 * makes it m_account, at once or after a good PASS. The application's m_loggedIn list must follow
 * m_bConnectionOpen, so each path that closes or switches a login also removes the name.
 */
#include "client_view.h"

#include <string>

#include "client_paths.h"
#include "command_log.h"
#include "login_decisions.h"
#include "resource_ids.h"
#include "vnftpd_app.h"
#include "win/dosrt.h"

IMPLEMENT_DYNCREATE(CVnftpdDoc, CDocument)
IMPLEMENT_DYNCREATE(CClientVW, CFormView)

BEGIN_MESSAGE_MAP(CClientVW, CFormView)
ON_WM_SIZE()
ON_WM_DESTROY()
ON_WM_DRAWITEM()
ON_WM_MEASUREITEM()
ON_MESSAGE(WM_FTPDNOTIFY, OnFtpdNotify)
END_MESSAGE_MAP()

CClientVW::CClientVW() : CFormView(IDD_CLIENT_FORM) {}

void CClientVW::OnInitialUpdate() {
  CFormView::OnInitialUpdate();
  m_hLog = ::GetDlgItem(m_hWnd, IDC_LOG_LIST);
  CVnftpdApp* app = VnftpdApp();
  CLookoutWnd* lookout = app->m_pCurrentLookout;
  if (!lookout) return;
  // Up to this point nothing has been taken over, so a failure leaves the look-out still holding
  // the session and this view with no open connection.
  if (!SETSESSIONWINDOW(lookout->m_session, m_hWnd)) return;  // the look-out gives the client up
  m_account = lookout->m_user;
  m_account.session = lookout->m_session;
  m_account.current_directory = m_account.home_directory;
  m_bConnectionOpen = TRUE;
  lookout->m_session = -1;  // the slot is this window's now
  MakeCaption();
  RECT rc;
  ::GetClientRect(m_hWnd, &rc);
  if (m_hLog) ::MoveWindow(m_hLog, 0, 0, rc.right, rc.bottom, TRUE);
}

// The title is the account name, followed by " - " and the address when the engine can supply one.
// It reads m_account, so the account and its session must be set first.
void CClientVW::MakeCaption() {
  char address[30] = "";
  std::string caption = m_account.name;
  if (QUERYCLIENTNAME(m_account.session, address)) {
    address[sizeof address - 1] = 0;
    caption += " - ";
    caption += address;
  }
  if (CDocument* doc = GetDocument()) doc->SetTitle(caption.c_str());
}

void CClientVW::OnSize(UINT nType, int cx, int cy) {
  CFormView::OnSize(nType, cx, cy);
  // A minimized window reports no useful client size, so the list keeps its old one.
  if (m_hLog && nType != SIZE_MINIMIZED) ::MoveWindow(m_hLog, 0, 0, cx, cy, TRUE);
}

void CClientVW::OnDestroy() {
  // EndConnection may have removed the name already; the flag prevents a second removal, which
  // could strike another window's login under the same name.
  if (m_bConnectionOpen) VnftpdApp()->m_loggedIn.Remove(m_account.name);
  m_bConnectionOpen = FALSE;
  // The handle is released even after a logout, since EndConnection ends the login but leaves the
  // session with the window.
  if (m_account.session >= 0) RELEASESESSIONHANDLE(m_account.session);
  m_account.session = -1;
  CFormView::OnDestroy();
}

void CClientVW::OnMeasureItem(int, MEASUREITEMSTRUCT* mis) {
  HDC dc = ::GetDC(m_hWnd);
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  ::ReleaseDC(m_hWnd, dc);
  mis->itemHeight = UINT(tm.tmHeight);
}

void CClientVW::OnDrawItem(int, DRAWITEMSTRUCT* dis) {
  // Windows sends item -1 when the list box is empty and there is no row to draw.
  if (dis->itemID == UINT(-1)) return;
  char text[kLogLineBuffer] = "";
  int length = int(::SendMessage(dis->hwndItem, LB_GETTEXTLEN, dis->itemID, 0));
  // LB_GETTEXT takes no buffer size, so the length is checked first; an error (-1) or a line of
  // 250 characters or more leaves the text empty.
  if (length >= 0 && length < int(sizeof text))
    ::SendMessage(dis->hwndItem, LB_GETTEXT, dis->itemID, reinterpret_cast<LPARAM>(text));
  COLORREF old_text = SetTextColor(dis->hDC, GetSysColor(COLOR_WINDOWTEXT));
  COLORREF old_back = SetBkColor(dis->hDC, GetSysColor(COLOR_WINDOW));
  // ETO_OPAQUE fills the whole row with the background colour, which also wipes what was drawn
  // there before.
  ExtTextOut(dis->hDC, dis->rcItem.left, dis->rcItem.top, ETO_OPAQUE, &dis->rcItem, text, UINT(lstrlen(text)),
             nullptr);
  SetTextColor(dis->hDC, old_text);
  SetBkColor(dis->hDC, old_back);
}

void CClientVW::AddLogLine(const char* text) {
  std::string line = LogLineOf(text ? text : "");
  if (!m_hLog) m_hLog = ::GetDlgItem(m_hWnd, IDC_LOG_LIST);
  if (!m_hLog) return;
  int index = int(::SendMessage(m_hLog, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str())));
  if (index > kLastLogIndex) {
    ::SendMessage(m_hLog, LB_DELETESTRING, 0, 0);
    --index;
  }
  if (index > 0) ::SendMessage(m_hLog, LB_SETTOPINDEX, WPARAM(index - 1), 0);
}

// The return value is the engine's answer, and the buffer works both ways: a permitted file
// command finds its path replaced by the local DOS path. The size given to CheckClientPath must
// therefore match the notice, FTPD_TRANSFER_BUFFER for RETR and STOR and FTPD_PATH_BUFFER for the
// others.
LRESULT CClientVW::OnFtpdNotify(WPARAM wParam, LPARAM lParam) {
  char* buffer = reinterpret_cast<char*>(lParam);
  switch (wParam) {
    case FTPD_CMD_LOG: AddLogLine(buffer); return FTPD_HANDLED;
    case FTPD_CMD_USER: return buffer ? UserDecision(buffer) : FTPD_USER_UNKNOWN;
    case FTPD_CMD_PASS: return buffer ? PassDecision(buffer) : FTPD_PASS_BAD;
    case FTPD_CMD_QUIT: EndConnection(); return FTPD_HANDLED;
    default: break;
  }
  // A client that landed in a kept window's slot has not logged in yet.
  if (!m_bConnectionOpen) return FTPD_NOT_LOGGED_IN;
  if (!buffer) return FTPD_HANDLED;
  const int read = m_account.read_access, write = m_account.write_access;
  switch (wParam) {
    case FTPD_CMD_RETR:
      return CheckClientPath(read, m_account, buffer, FTPD_TRANSFER_BUFFER) ? FTPD_RETR_OK : FTPD_RETR_DENIED;
    case FTPD_CMD_STOR:
      return CheckClientPath(write, m_account, buffer, FTPD_TRANSFER_BUFFER) ? FTPD_STOR_OK : FTPD_STOR_DENIED;
    case FTPD_CMD_RNFR:
    case FTPD_CMD_RNTO:
      return CheckClientPath(write, m_account, buffer, FTPD_PATH_BUFFER) ? FTPD_RENAME_OK : FTPD_RENAME_DENIED;
    case FTPD_CMD_DELE:
      return CheckClientPath(write, m_account, buffer, FTPD_PATH_BUFFER) ? FTPD_DELE_OK : FTPD_DELE_DENIED;
    case FTPD_CMD_LIST:
    case FTPD_CMD_NLST:
      return CheckClientPath(read, m_account, buffer, FTPD_PATH_BUFFER) ? FTPD_HANDLED : FTPD_RETR_DENIED;
    case FTPD_CMD_CWD:
      if (!CheckClientPath(read, m_account, buffer, FTPD_PATH_BUFFER)) return FTPD_CWD_DENIED;
      if (_chdir(buffer) != 0) return FTPD_CWD_NODIR;
      // The current directory of the process is not this session's alone, so the session remembers
      // its own here, and later paths are mapped from it.
      m_account.current_directory = buffer;
      return FTPD_CWD_OK;
    case FTPD_CMD_MKD:
      if (!CheckClientPath(write, m_account, buffer, FTPD_PATH_BUFFER)) return FTPD_MKD_DENIED;
      return _mkdir(buffer) == 0 ? FTPD_MKD_OK : FTPD_MKD_FAILED;
    case FTPD_CMD_RMD:
      if (!CheckClientPath(write, m_account, buffer, FTPD_PATH_BUFFER)) return FTPD_RMD_DENIED;
      return _rmdir(buffer) == 0 ? FTPD_RMD_OK : FTPD_RMD_FAILED;
    case FTPD_CMD_PWD:
      lstrcpyn(buffer, m_account.current_directory.c_str(), FTPD_PWD_BUFFER);
      return FTPD_HANDLED;
    default: return FTPD_HANDLED;
  }
}

LRESULT CClientVW::UserDecision(const char* name) {
  if (m_bConnectionOpen && AccountNameMatches(m_account, name)) return FTPD_USER_OK;
  CVnftpdApp* app = VnftpdApp();
  // Cleared before the search, so that after a USER that fails, PASS cannot log in an earlier
  // candidate.
  m_bAccountFound = FALSE;
  CUserRecord found;
  if (!FindLoginAccount(app->m_hUserList, app->m_profilePath, name, &found)) return FTPD_USER_UNKNOWN;
  found.session = m_account.session;
  m_candidate = found;
  if (m_candidate.single_login && app->m_loggedIn.Contains(m_candidate.name)) return FTPD_USER_REJECTED;
  // An account without a password is logged in by USER alone.
  if (m_candidate.password.empty()) {
    SwitchAccounts();
    return FTPD_USER_OK;
  }
  m_bAccountFound = TRUE;
  return FTPD_USER_NEEDPASS;
}

LRESULT CClientVW::PassDecision(char* buffer) {
  std::string sent = buffer;
  // One USER permits one PASS: the flag is used up here, so after a wrong password the client must
  // send USER again.
  BOOL found = m_bAccountFound;
  m_bAccountFound = FALSE;
  if (!found || !PasswordMatches(m_candidate, sent)) return FTPD_PASS_BAD;
  // Tested again because another window may have logged this account in between USER and PASS.
  if (m_candidate.single_login && VnftpdApp()->m_loggedIn.Contains(m_candidate.name)) return FTPD_PASS_BAD;
  // The account name overwrites the password in the notice buffer.
  lstrcpyn(buffer, m_candidate.name.c_str(), FTPD_WORD_BUFFER);
  SwitchAccounts();
  return FTPD_PASS_OK;
}

void CClientVW::SwitchAccounts() {
  CVnftpdApp* app = VnftpdApp();
  // The old name must leave the list before m_account is overwritten.
  if (m_bConnectionOpen) app->m_loggedIn.Remove(m_account.name);
  app->m_loggedIn.Add(m_candidate.name);
  FtpdSessionHandle session = m_account.session;
  m_account = m_candidate;
  m_account.session = session;
  m_account.current_directory = m_account.home_directory;
  MakeCaption();
  m_bConnectionOpen = TRUE;
}

void CClientVW::EndConnection() {
  if (!m_bConnectionOpen) {
    m_bAccountFound = FALSE;
    return;
  }
  VnftpdApp()->m_loggedIn.Remove(m_account.name);
  std::string line = m_account.name + " logged out.";
  // SendMessage returns only after the line is logged, so the local string lives long enough.
  SendMessage(WM_FTPDNOTIFY, FTPD_CMD_LOG, reinterpret_cast<LPARAM>(line.c_str()));
  m_bConnectionOpen = FALSE;
  m_bAccountFound = FALSE;
  // The window goes once the engine is done with this notice.
  if (!m_account.keep_window) {
    if (CFrameWnd* frame = GetParentFrame()) frame->PostMessage(WM_CLOSE);
  }
}
