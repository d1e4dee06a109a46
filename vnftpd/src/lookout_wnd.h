// A look-out window: an invisible child of the main frame that holds one
// reserved slot of the engine and answers its client's USER and PASS until
// the client has logged in; the slot then moves to a new session window.
#pragma once

#include "afx/afxwin.h"
#include "ftpdlink.h"
#include "user_record.h"

class CLookoutWnd : public CWnd {
 public:
  CUserRecord m_user;           // the account the last USER named
  BOOL m_bAccountFound = FALSE;
  FtpdSessionHandle m_session = -1;

  LRESULT OnFtpdNotify(WPARAM wParam, LPARAM lParam);

 private:
  LRESULT UserDecision(const char* name);
  LRESULT PassDecision(const char* password, char* buffer);
  // Hands the slot to a new session window; FALSE when none could be made.
  BOOL OpenSession();
  DECLARE_MESSAGE_MAP()
};
