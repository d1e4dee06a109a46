// The session window of one logged-in client: its command log and the
// answers to every engine notice of its slot. It checks each file command
// against the account's read and write access, maps the client's paths
// onto local DOS paths from the session's current directory, and carries
// out CWD, MKD and RMD itself.
// The view is a form (108 of the resource library) in an MDI child frame;
// its document, CVnftpdDoc, carries only the session's caption as title.
#pragma once

#include <string>

#include "afx/afxext.h"
#include "afx/afxwin.h"
#include "ftpdlink.h"
#include "user_record.h"

class CVnftpdDoc : public CDocument {
  DECLARE_DYNCREATE(CVnftpdDoc)
};

class CClientVW : public CFormView {
  DECLARE_DYNCREATE(CClientVW)
 public:
  CClientVW();

  CUserRecord m_account;    // the logged-in account
  CUserRecord m_candidate;  // named by the last USER in this window
  BOOL m_bAccountFound = FALSE;
  BOOL m_bConnectionOpen = FALSE;
  HWND m_hLog = 0;  // the log list, control 145 of the form

  LRESULT OnFtpdNotify(WPARAM wParam, LPARAM lParam);
  // Adds a line to the log (as a log notice does).
  void AddLogLine(const char* text);

  // Takes the session over from the application's current look-out.
  void OnInitialUpdate() override;
  void OnSize(UINT nType, int cx, int cy);
  void OnDestroy();
  void OnDrawItem(int nIDCtl, DRAWITEMSTRUCT* lpDrawItemStruct);
  void OnMeasureItem(int nIDCtl, MEASUREITEMSTRUCT* lpMeasureItemStruct);

 private:
  void MakeCaption();
  LRESULT UserDecision(const char* name);
  LRESULT PassDecision(char* buffer);
  void SwitchAccounts();
  void EndConnection();
  DECLARE_MESSAGE_MAP()
};
