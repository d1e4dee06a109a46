// The About dialog (100), with the library's picture 1002 painted at
// (90, 10).
#pragma once

#include "afx/afxwin.h"

class CAboutDlg : public CDialog {
 public:
  explicit CAboutDlg(HINSTANCE hLibrary);
  void OnPaint();

 private:
  HINSTANCE m_hLibrary;
  DECLARE_MESSAGE_MAP()
};
