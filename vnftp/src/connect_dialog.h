// The connect dialog (template 114) as far as a first connection needs it:
// host, user, password, account, port and host type into the session. The
// hosts list and the edit-only buttons come with the full dialog.
#pragma once

#include "afx/afxwin.h"

class CConnectDialog : public CDialog {
 public:
  explicit CConnectDialog(CWnd* pParent);
  BOOL OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(CDataExchange* pDX) override;

  CString m_strHost, m_strUser, m_strPassword, m_strAccount, m_strPort;
};
