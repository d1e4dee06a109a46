// The session window of one logged-in client: its command log and the
// answers to every engine notice of its slot. It checks each file command
// against the account's read and write access, maps the client's paths
// onto local DOS paths from the session's current directory, and carries
// out CWD, MKD and RMD itself.
//
// Until the framework's MDI child frame and form view are there, this
// window stands in for both: a child window of the main frame with a
// caption (the document title) and the log list of form 108.
#pragma once

#include <string>

#include "afx/afxwin.h"
#include "ftpdlink.h"
#include "user_record.h"

class CClientVW : public CWnd {
 public:
  // Makes the window for the main frame's current look-out, which gives
  // its slot over; null when the window cannot be made.
  static CClientVW* CreateForLookout(CWnd* pParent);

  CUserRecord m_account;    // the logged-in account
  CUserRecord m_candidate;  // named by the last USER in this window
  BOOL m_bAccountFound = FALSE;
  BOOL m_bConnectionOpen = FALSE;
  CListBox m_log;

  LRESULT OnFtpdNotify(WPARAM wParam, LPARAM lParam);
  // Adds a line to the log (as a log notice does).
  void AddLogLine(const char* text);

  int OnCreate(LPCREATESTRUCT lpcs);
  void OnSize(UINT nType, int cx, int cy);
  void OnDestroy();
  void OnClose();
  void OnDrawItem(int nIDCtl, DRAWITEMSTRUCT* lpDrawItemStruct);
  void OnMeasureItem(int nIDCtl, MEASUREITEMSTRUCT* lpMeasureItemStruct);
  void PostNcDestroy() override;

 private:
  void InitialUpdate();
  void MakeCaption();
  LRESULT UserDecision(const char* name);
  LRESULT PassDecision(char* buffer);
  void SwitchAccounts();
  void EndConnection();
  DECLARE_MESSAGE_MAP()
};
