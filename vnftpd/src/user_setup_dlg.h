// The User Setup dialog: adds, changes and deletes the accounts of
// vnftpd.ini. It edits its own copy of the account list and writes the
// whole file, and refreshes the program's list of account names, when it
// closes.
#pragma once

#include <string>

#include "afx/afxwin.h"
#include "user_accounts.h"

class CUserSetupDlg : public CDialog {
 public:
  explicit CUserSetupDlg(CWnd* pParent);

  // The form.
  CString m_strName, m_strPassword, m_strHome;
  int m_nSingleLogin = 0, m_nKeepWindow = 0;
  int m_nReadAccess = ACCESS_NONE, m_nWriteAccess = ACCESS_NONE;
  BOOL m_bNewAccount = TRUE;
  BOOL m_bModified = FALSE;
  int m_nSelection = -1;
  CUserList m_users;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  void OnNameChange();
  void OnFieldChange();
  void OnAccessClicked();
  void OnSelChange();
  void OnAdd();
  void OnUpdate();
  void OnDelete();
  void OnBrowse();
  void OnCloseButton();
  void OnDrawItem(int nIDCtl, DRAWITEMSTRUCT* lpDrawItemStruct);
  void OnMeasureItem(int nIDCtl, MEASUREITEMSTRUCT* lpMeasureItemStruct);

 private:
  void ClearForm();
  void ShowForm();
  void ReadForm();
  void CheckRadios();
  void ApplyButtonRule(BOOL enable);
  void FormChanged();
  // The index of the form's name in the list (-2 when the name is empty).
  int FindFormName();
  // Stores the form as an account; FALSE (the user told) when it cannot.
  BOOL StoreForm();
  void SelectName(const std::string& name);
  void Save();
  int Box(UINT id, UINT type);

  CListBox m_list;
  BOOL m_bFilling = FALSE;
  DECLARE_MESSAGE_MAP()
};
