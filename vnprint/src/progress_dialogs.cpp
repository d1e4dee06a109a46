/*
 * Shows how far a connect or a print run has come and lets the user stop it. Open creates the
 * window on the heap, callers push text or a percentage into it, and its destruction ends in
 * PostNcDestroy, which clears the engine's pointer and frees the object.
 */
#include "progress_dialogs.h"

#include <cstdio>

#include "lpr_engine.h"
#include "vnprint_ids.h"

CConnectProgressDlg::CConnectProgressDlg() : CDialog(IDD_CONNECT_PROGRESS) {}

CConnectProgressDlg* CConnectProgressDlg::Open(CWnd* parent) {
  auto* dlg = new CConnectProgressDlg;
  if (!dlg->Create(IDD_CONNECT_PROGRESS, parent)) {
    delete dlg;
    return nullptr;
  }
  dlg->ShowWindow(SW_SHOW);
  dlg->UpdateWindow();
  return dlg;
}

void CConnectProgressDlg::SetStage(const char* text) {
  ::SetDlgItemText(m_hWnd, IDC_PROGRESS_TEXT, text);
  UpdateWindow();
}

void CConnectProgressDlg::OnOK() {
  // The blocking Winsock call is cancelled and the abort mark set before DestroyWindow, because
  // that leads to PostNcDestroy and deletes this object; no member may be touched afterwards.
  WSACancelBlockingCall();
  if (JobSettings* s = CurrentSettings()) s->bAbort = 1;
  DestroyWindow();
}
void CConnectProgressDlg::OnCancel() { OnOK(); }

void CConnectProgressDlg::PostNcDestroy() {
  // Cleared only when it names this window, so a late destroy leaves another dialog's pointer
  // alone.
  if (Engine().pConnectDlg == this) Engine().pConnectDlg = nullptr;
  delete this;
}

BEGIN_MESSAGE_MAP(CPrintProgressDlg, CDialog)
ON_WM_PAINT()
END_MESSAGE_MAP()

CPrintProgressDlg::CPrintProgressDlg() : CDialog(IDD_PRINT_PROGRESS) {}

CPrintProgressDlg* CPrintProgressDlg::Open(CWnd* parent) {
  auto* dlg = new CPrintProgressDlg;
  if (!dlg->Create(IDD_PRINT_PROGRESS, parent)) {
    delete dlg;
    return nullptr;
  }
  dlg->ShowWindow(SW_SHOW);
  return dlg;
}

void CPrintProgressDlg::SetFileText(const char* text) { ::SetDlgItemText(m_hWnd, IDC_PROGRESS_TEXT, text); }

void CPrintProgressDlg::SetProgress(int percent) {
  m_nPercent = percent < 0 ? 0 : percent > 100 ? 100 : percent;
  HDC dc = ::GetDC(m_hWnd);
  // At 0 the frame and the white inside are painted again; a higher value lays blue over what is
  // there.
  DrawBar(dc, m_nPercent == 0);
  ::ReleaseDC(m_hWnd, dc);
}

void CPrintProgressDlg::DrawBar(HDC dc, bool whole) {
  if (whole) {
    RECT frame{12, 36, 270, 69};
    HBRUSH black = HBRUSH(GetStockObject(BLACK_BRUSH));
    FrameRect(dc, &frame, black);
    RECT inside{16, 40, 266, 65};
    FillRect(dc, &inside, HBRUSH(GetStockObject(WHITE_BRUSH)));
  }
  if (m_nPercent > 0) {
    // 2.5 pixels per percent: 33 ends at 16 + 82 = 98, and 100 ends at 266, the right edge of the
    // white inside.
    RECT bar{16, 40, short(16 + m_nPercent * 5 / 2), 65};
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    FillRect(dc, &bar, blue);
    DeleteObject(blue);
  }
  char text[8];
  std::snprintf(text, sizeof text, "%d%%", m_nPercent);
  ::SetDlgItemText(m_hWnd, IDC_PROGRESS_PERCENT, text);
}

void CPrintProgressDlg::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(m_hWnd, &ps);
  DrawBar(dc, true);
  ::EndPaint(m_hWnd, &ps);
}

void CPrintProgressDlg::OnOK() { StopPrintRun(); }
void CPrintProgressDlg::OnCancel() { OnOK(); }

void CPrintProgressDlg::PostNcDestroy() {
  if (Engine().pProgressDlg == this) Engine().pProgressDlg = nullptr;
  delete this;
}
