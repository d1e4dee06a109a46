#include "lookout_wnd.h"

#include <string>

#include "main_frame.h"
#include "vnftpd_app.h"

BEGIN_MESSAGE_MAP(CLookoutWnd, CWnd)
ON_MESSAGE(WM_FTPDNOTIFY, OnFtpdNotify)
END_MESSAGE_MAP()

LRESULT CLookoutWnd::OnFtpdNotify(WPARAM wParam, LPARAM lParam) {
  char* buffer = reinterpret_cast<char*>(lParam);
  // A look-out without a slot has no client: nothing it is told is its own.
  if (m_session < 0) return FTPD_NOT_LOGGED_IN;
  switch (wParam) {
    case FTPD_CMD_USER: return buffer ? UserDecision(buffer) : FTPD_USER_UNKNOWN;
    case FTPD_CMD_PASS: return buffer ? PassDecision(buffer, buffer) : FTPD_PASS_BAD;
    case FTPD_CMD_QUIT:
      // The client is gone; whoever lands in this slot next starts afresh.
      m_bAccountFound = FALSE;
      m_user = CUserRecord{};
      return FTPD_NOT_LOGGED_IN;
    default: return FTPD_NOT_LOGGED_IN;
  }
}

LRESULT CLookoutWnd::UserDecision(const char* name) {
  CVnftpdApp* app = VnftpdApp();
  m_bAccountFound = FALSE;
  CUserRecord found;
  if (!FindLoginAccount(app->m_hUserList, app->m_profilePath, name, &found)) return FTPD_USER_UNKNOWN;
  m_user = found;
  m_bAccountFound = TRUE;
  if (m_user.single_login && app->m_loggedIn.Contains(m_user.name)) {
    m_bAccountFound = FALSE;
    return FTPD_USER_REJECTED;
  }
  if (m_user.password.empty()) {
    return OpenSession() ? FTPD_USER_OK : FTPD_USER_UNKNOWN;
  }
  return FTPD_USER_NEEDPASS;
}

LRESULT CLookoutWnd::PassDecision(const char* password, char* buffer) {
  // The buffer holds the password; the account's name replaces it only
  // once the password has been compared.
  std::string sent = password;
  BOOL found = m_bAccountFound;
  // One PASS per USER: a second PASS must follow a USER of its own.
  m_bAccountFound = FALSE;
  if (!found || !PasswordMatches(m_user, sent)) return FTPD_PASS_BAD;
  CVnftpdApp* app = VnftpdApp();
  if (m_user.single_login && app->m_loggedIn.Contains(m_user.name)) return FTPD_PASS_BAD;
  lstrcpyn(buffer, m_user.name.c_str(), FTPD_WORD_BUFFER);
  return OpenSession() ? FTPD_PASS_OK : FTPD_PASS_BAD;
}

BOOL CLookoutWnd::OpenSession() {
  CVnftpdApp* app = VnftpdApp();
  app->m_pCurrentLookout = this;
  m_user.session = m_session;
  app->m_loggedIn.Add(m_user.name);
  if (app->m_pMainWnd) app->m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_NEW, 0);
  app->m_pCurrentLookout = nullptr;
  m_bAccountFound = FALSE;
  // The new session view takes the slot over (and clears m_session); a view
  // that could not be made leaves no client logged in without a window.
  if (m_session != -1) {
    app->m_loggedIn.Remove(m_user.name);
    RELEASESESSIONHANDLE(m_session);
    m_session = -1;
    return FALSE;
  }
  return TRUE;
}
