// Dialogs as C++ objects: a template of the resource handle's module,
// modal (DoModal, the EndDialog value back) or modeless (Create, keys
// through IsDialogMessage). The object meets the dialog's first message;
// its map sees every message the dialog procedure sees, and what the map
// leaves gets the dialog manager's defaults. Data exchange moves values
// between members and controls (DoDataExchange, UpdateData); a value that
// fails validation gets the framework's box and the focus goes back to
// its field.
#pragma once

#include "afx/afxwnd.h"
#include "afx/afxexcept.h"

// Thrown by a failed exchange; the user was told already.
class CUserException : public CException {
  DECLARE_DYNAMIC(CUserException)
};

class CDataExchange {
 public:
  CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate) : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}
  BOOL m_bSaveAndValidate;  // TRUE: controls to members
  CWnd* m_pDlgWnd;
  // The control with this id, remembered as the field a failure returns to.
  HWND PrepareCtrl(int nIDC);
  HWND PrepareEditCtrl(int nIDC);
  // Back to the last field (its text selected when it is an edit), then a
  // CUserException.
  [[noreturn]] void Fail();
  HWND m_hWndLastControl = 0;
  BOOL m_bEditLastControl = FALSE;
};

class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)
 public:
  explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  explicit CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
  ~CDialog() override;

  // The EndDialog value, or -1 when the dialog could not be made.
  virtual int DoModal();
  // Modeless; FALSE when the dialog could not be made.
  BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  BOOL Create(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
  virtual BOOL OnInitDialog();  // UpdateData(FALSE); TRUE: the default focus
  virtual void OnOK();          // UpdateData(TRUE), then EndDialog(IDOK)
  virtual void OnCancel();      // EndDialog(IDCANCEL)
  void EndDialog(int nResult);
  void NextDlgCtrl() const;
  void PrevDlgCtrl() const;
  void GotoDlgCtrl(CWnd* pWndCtrl);
  BOOL PreTranslateMessage(MSG* pMsg) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The dialog procedure of every framework dialog.
  static BOOL AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

 protected:
  LPCSTR m_lpszTemplateName = nullptr;
  CString m_strTemplateName;
  CWnd* m_pParentWnd = nullptr;
  BOOL m_bDefaulted = FALSE;  // the last message was left to the dialog manager
  DECLARE_MESSAGE_MAP()
};

// Data exchange and validation.
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);       // 0, 1, 2; anything else shown as 0
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);       // index in the group from nIDC; -1 none
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);  // subclassed once
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);
