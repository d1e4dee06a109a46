// The dialogs behind File New and the LPD printer settings: dialog 135
// (a new printer connection: protocol, host from the hosts list, user)
// and dialog 139 (the LPD queue name and print format).
#pragma once

#include "afx/afxwin.h"

class CNewConnectionDlg : public CDialog {
 public:
  explicit CNewConnectionDlg(CWnd* parent);
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;

  CString m_strHost;
  CString m_strUser;
  int m_nProtocol = -1;  // 0 LPD, 1 direct
};

class CLpdSettingsDlg : public CDialog {
 public:
  explicit CLpdSettingsDlg(CWnd* parent);
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;

  CString m_strQueue;
  int m_nFormat = 0;  // format codes 0 to 8
};
