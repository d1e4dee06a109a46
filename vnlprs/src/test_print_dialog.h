// Test Print (dialog 102): a file of the user's printed on LPT3 as it is,
// through the raw driver's PASSTHROUGH escape in blocks of 256 bytes.
#pragma once

#include "afx/afxwin.h"

class CTestPrintDlg : public CDialog {
 public:
  explicit CTestPrintDlg(CWnd* pParent);
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;

  CString m_strFile = "c:\\lprs\\t";

 private:
  // Prints the file; a box tells what failed.
  void PrintFile();
};
