#include "test_print_dialog.h"

#include <cstring>
#include <string>

#include "vnlprs_app.h"
#include "vnlprs_ids.h"

CTestPrintDlg::CTestPrintDlg(CWnd* pParent) : CDialog(IDD_TEST_PRINT, pParent) {}

void CTestPrintDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_TEST_FILE, m_strFile);
  DDV_MaxChars(pDX, m_strFile, 259);
}

void CTestPrintDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  PrintFile();
  EndDialog(IDOK);
}

void CTestPrintDlg::PrintFile() {
  // The file first: a job is never started for a file that is not there.
  int file = _open(m_strFile, _O_RDONLY | _O_BINARY);
  if (file < 0) {
    AfxMessageBox("Failed to open file", MB_OK);
    return;
  }
  HDC dc = CreateDC("raw", "Epson FX-80", "LPT3:", nullptr);
  if (!dc) {
    _close(file);
    AfxMessageBox("CreatePrinterDC_L() failed", MB_OK);
    return;
  }
  DOCINFO info{sizeof(DOCINFO), "TestDoc", nullptr};
  if (StartDoc(dc, &info) <= 0) {
    _close(file);
    DeleteDC(dc);
    AfxMessageBox(LibraryString(IDS_STARTDOC_FAILED).c_str(), MB_OK);
    return;
  }
  char block[2 + 256];
  bool ok = true;
  for (;;) {
    int got = _read(file, block + 2, 256);
    if (got == 0) break;
    WORD count = WORD(got);
    memcpy(block, &count, sizeof count);
    if (got < 0 || Escape(dc, PASSTHROUGH, got + 2, block, nullptr) <= 0) {
      ok = false;
      break;
    }
  }
  _close(file);
  // A job that could not be passed whole is not printed in part.
  if (ok)
    ok = EndDoc(dc) > 0;
  else
    AbortDoc(dc);
  DeleteDC(dc);
  if (!ok) AfxMessageBox("Failed to print file", MB_OK);
}
