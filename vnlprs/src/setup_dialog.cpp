/*
 * Edits copies of the printers' settings and stores them only when all pass. The constructor
 * copies the engine's values, the data exchange carries the names, and the click handlers flip the
 * on and form feed copies. OnOK checks every printer before it stores the first, so a refusal
 * leaves the engine as it was.
 */
#include "setup_dialog.h"

#include "vnlprs_ids.h"

BEGIN_MESSAGE_MAP(CPrinterSetupDlg, CDialog)
ON_BN_CLICKED(IDC_ON_LPT1, OnClickOn1)
ON_BN_CLICKED(IDC_ON_LPT2, OnClickOn2)
ON_BN_CLICKED(IDC_ON_LPT3, OnClickOn3)
ON_BN_CLICKED(IDC_FORMFEED_LPT1, OnClickFormFeed1)
ON_BN_CLICKED(IDC_FORMFEED_LPT2, OnClickFormFeed2)
ON_BN_CLICKED(IDC_FORMFEED_LPT3, OnClickFormFeed3)
END_MESSAGE_MAP()

CPrinterSetupDlg::CPrinterSetupDlg(LpdEngine& engine, CWnd* pParent)
    : CDialog(IDD_PRINTER_SETUP, pParent), m_engine(engine) {
  for (int p = 0; p < kPrinters; ++p) {
    m_strName[p] = engine.printers[p].szName;
    m_nOn[p] = engine.printers[p].bOn;
    m_nFormFeed[p] = engine.printers[p].bFormFeed;
  }
}

void CPrinterSetupDlg::DoDataExchange(CDataExchange* pDX) {
  for (int p = 0; p < kPrinters; ++p) {
    DDX_Text(pDX, IDC_NAME_LPT1 + p, m_strName[p]);
    // One less than the field's size, which leaves room for the terminating zero.
    DDV_MaxChars(pDX, m_strName[p], int(sizeof m_engine.printers[p].szName) - 1);
  }
}

BOOL CPrinterSetupDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  for (int p = 0; p < kPrinters; ++p) {
    // OnOK never reads the boxes, only the copies that clicks flip, so box and copy must start
    // equal here.
    CheckDlgButton(IDC_ON_LPT1 + p, m_nOn[p] ? 1 : 0);
    CheckDlgButton(IDC_FORMFEED_LPT1 + p, m_nFormFeed[p] ? 1 : 0);
  }
  return TRUE;
}

void CPrinterSetupDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  for (int p = 0; p < kPrinters; ++p) {
    if (m_nOn[p] && m_strName[p].IsEmpty()) {
      AfxMessageBox("Please use a name when printer is on.", MB_OK);
      return;
    }
    for (int q = p + 1; q < kPrinters; ++q) {
      // Empty names are passed over, so several printers that are off may go without one.
      if (!m_strName[p].IsEmpty() && m_strName[p] == m_strName[q]) {
        AfxMessageBox("Please use distinct names for printers.", MB_OK);
        return;
      }
    }
  }
  for (int p = 0; p < kPrinters; ++p) {
    LpdPrinter& printer = m_engine.printers[p];
    CopyField(printer.szName, sizeof printer.szName, static_cast<LPCSTR>(m_strName[p]));
    printer.bOn = m_nOn[p] ? 1 : 0;
    printer.bFormFeed = m_nFormFeed[p] ? 1 : 0;
  }
  EndDialog(IDOK);
}
