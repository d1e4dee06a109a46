// The About box: dialog 100 of the resource library with its picture,
// bitmap 141, painted at (90, 10).
#pragma once

#include "afx/afxwin.h"

class CAboutDlg : public CDialog {
 public:
  explicit CAboutDlg(CWnd* pParent);
  void OnPaint();

 private:
  DECLARE_MESSAGE_MAP()
};
