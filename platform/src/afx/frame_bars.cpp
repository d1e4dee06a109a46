// CFrameWnd and its control bars: showing and hiding them by command,
// their menu checks, the lock-key indicators, the message pane, the wait
// cursor over the frame, files dropped on the frame, and help mode.
#include "afx/afxext.h"
#include "afx_internal.h"

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL) {
  if (!pBar || !pBar->m_hWnd) return;
  bool visible = (pBar->GetStyle() & WS_VISIBLE) != 0;
  if (visible == (bShow != FALSE)) return;
  pBar->ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
  RecalcLayout();
}

BOOL CFrameWnd::OnBarCheck(UINT nID) {
  CControlBar* pBar = dynamic_cast<CControlBar*>(FromHandlePermanent(AfxGetDlgItem(m_hWnd, static_cast<int>(nID))));
  if (!pBar) return FALSE;
  ShowControlBar(pBar, !(pBar->GetStyle() & WS_VISIBLE), FALSE);
  return TRUE;
}

// A frame without the bar leaves the item to the rest of the route.
void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI) {
  CControlBar* pBar =
      dynamic_cast<CControlBar*>(FromHandlePermanent(AfxGetDlgItem(m_hWnd, static_cast<int>(pCmdUI->m_nID))));
  if (!pBar) {
    pCmdUI->ContinueRouting();
    return;
  }
  pCmdUI->SetCheck((pBar->GetStyle() & WS_VISIBLE) != 0);
}

void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* pCmdUI) {
  int vk = 0;
  switch (pCmdUI->m_nID) {
    case ID_INDICATOR_CAPS:
      vk = VK_CAPITAL;
      break;
    case ID_INDICATOR_NUM:
      vk = VK_NUMLOCK;
      break;
    case ID_INDICATOR_SCRL:
      vk = VK_SCROLL;
      break;
    default:
      pCmdUI->ContinueRouting();
      return;
  }
  pCmdUI->Enable((::GetKeyState(vk) & 0x0001) != 0);
}

LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam) {
  HWND hBar = AfxGetDlgItem(m_hWnd, AFX_IDW_STATUS_BAR);
  if (!hBar) return 0;
  CString text;
  if (lParam)
    text = reinterpret_cast<LPCSTR>(lParam);
  else if (wParam)
    text.LoadString(static_cast<UINT>(wParam));
  ::SetWindowText(hBar, text);
  return 0;
}

void CFrameWnd::OnDropFiles(HANDLE hDropInfo) {
  HDROP hDrop = static_cast<HDROP>(hDropInfo);
  ::SetActiveWindow(m_hWnd);
  UINT nFiles = ::DragQueryFile(hDrop, static_cast<UINT>(-1), nullptr, 0);
  char path[260];
  // One document at a time: the first file is the one opened.
  if (nFiles > 0 && ::DragQueryFile(hDrop, 0, path, sizeof path) > 0) {
    if (CWinApp* app = AfxGetApp()) app->OpenDocumentFile(path);
  }
  ::DragFinish(hDrop);
}

BOOL CFrameWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  if (AfxGetTaskState().nWaitCursorCount > 0) {
    ::SetCursor(::LoadCursor(0, IDC_WAIT));
    return TRUE;
  }
  return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  AfxTaskState& state = AfxGetTaskState();
  // A command (not a control's notice) while help mode is on.
  if (state.bHelpMode && LOWORD(lParam) == 0) {
    state.bHelpMode = FALSE;
    if (CWinApp* app = AfxGetApp()) app->WinHelp(HID_BASE_COMMAND + static_cast<WORD>(wParam), HELP_CONTEXT);
    return TRUE;
  }
  return CWnd::OnCommand(wParam, lParam);
}
