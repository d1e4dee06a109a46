// The framework's file dialog: COMMDLG's Open or Save As as a CDialog. The
// constructor fills m_ofn (a "|"-separated filter becomes COMMDLG's NUL
// pairs); a program may change m_ofn before DoModal (title, initial
// directory, its own buffer, a template with OFN_ENABLETEMPLATE, which
// comes from the resource handle unless m_ofn.hInstance is changed). The object meets the dialog through the
// framework's hook: its map sees WM_INITDIALOG and every message after it, OnOK and OnCancel may be overridden (the
// base hands the button to the common dialog), and OnFileNameOK checks a chosen name (FALSE accepts it).
#pragma once

#include <vector>

#include "afx/afxdlg.h"

class CFileDialog : public CDialog {
  DECLARE_DYNAMIC(CFileDialog)
 public:
  explicit CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt = nullptr, LPCSTR lpszFileName = nullptr,
                       DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR lpszFilter = nullptr,
                       CWnd* pParentWnd = nullptr);

  OPENFILENAME m_ofn;

  // IDOK when a file was chosen, IDCANCEL otherwise (CommDlgExtendedError
  // tells a failure from Cancel).
  int DoModal() override;
  CString GetPathName() const;   // the full path
  CString GetFileName() const;   // "NAME.EXT"
  CString GetFileExt() const;    // "EXT"
  CString GetFileTitle() const;  // "NAME"
  BOOL GetReadOnlyPref() const;

  BOOL OnInitDialog() override;  // UpdateData(FALSE); TRUE: the default focus
  void OnOK() override;          // the common dialog's own OK
  void OnCancel() override;      // the common dialog's own Cancel

 protected:
  // Called with the chosen name in m_ofn before the dialog ends; TRUE keeps
  // the dialog open.
  virtual BOOL OnFileNameOK();

  // The hook of every framework file dialog.
  static UINT AfxFileHookProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

  BOOL m_bOpenFileDialog;
  CString m_strDefExt;
  std::vector<char> m_filter;  // NUL-separated pairs, ended by two NULs
  char m_szFileName[260];
  char m_szFileTitle[64];
};
