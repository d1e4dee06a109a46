// Printer Setup (dialog 105): the three printers' queue names, service
// and form feed. OK refuses a printer that is on without a name and two
// printers of one name; otherwise the values go to the engine.
#pragma once

#include "afx/afxwin.h"
#include "lpd_engine.h"

class CPrinterSetupDlg : public CDialog {
 public:
  CPrinterSetupDlg(LpdEngine& engine, CWnd* pParent);
  BOOL OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(CDataExchange* pDX) override;

  void OnClickOn1() { m_nOn[0] = !m_nOn[0]; }
  void OnClickOn2() { m_nOn[1] = !m_nOn[1]; }
  void OnClickOn3() { m_nOn[2] = !m_nOn[2]; }
  void OnClickFormFeed1() { m_nFormFeed[0] = !m_nFormFeed[0]; }
  void OnClickFormFeed2() { m_nFormFeed[1] = !m_nFormFeed[1]; }
  void OnClickFormFeed3() { m_nFormFeed[2] = !m_nFormFeed[2]; }

  CString m_strName[kPrinters];
  int m_nOn[kPrinters] = {};
  int m_nFormFeed[kPrinters] = {};

 private:
  LpdEngine& m_engine;
  DECLARE_MESSAGE_MAP()
};
