#include "main_frame.h"

#include <vector>

#include "about_dlg.h"
#include "client_view.h"
#include "resource_ids.h"
#include "user_setup_dlg.h"
#include "vnftpd_app.h"

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
ON_WM_CREATE()
ON_COMMAND(ID_SERVICE_ON, OnServiceOn)
ON_UPDATE_COMMAND_UI(ID_SERVICE_ON, OnUpdateServiceOn)
ON_COMMAND(ID_SERVICE_INFO, OnServiceInfo)
ON_COMMAND(ID_USER_SETUP, OnUserSetup)
ON_COMMAND(ID_MINIMIZE_ON_OPEN, OnMinimizeOnOpen)
ON_UPDATE_COMMAND_UI(ID_MINIMIZE_ON_OPEN, OnUpdateMinimizeOnOpen)
ON_COMMAND(ID_FILE_NEW, OnFileNew)
ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
ON_COMMAND(ID_WINDOW_CASCADE, OnWindowCascade)
ON_COMMAND(ID_WINDOW_TILE_HORZ, OnWindowTile)
ON_COMMAND(ID_WINDOW_ARRANGE, OnWindowArrange)
END_MESSAGE_MAP()

namespace {

constexpr int kStatusId = 0xE801;

// The session windows: the frame's children that are not its look-outs,
// user-name list or status line.
std::vector<HWND> SessionWindows(HWND frame) {
  std::vector<HWND> windows;
  for (HWND child = GetWindow(frame, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (GetDlgCtrlID(child) >= 0xFF00 && (GetWindowLong(child, GWL_STYLE) & WS_CAPTION) == WS_CAPTION)
      windows.push_back(child);
  }
  return windows;
}

}  // namespace

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
  // The icon comes from the program itself, before the resource library
  // becomes the source of everything else.
  cs.lpszClass = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, LoadCursor(0, IDC_ARROW),
                                     HBRUSH(COLOR_APPWORKSPACE + 1),
                                     LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(IDR_MAINFRAME)));
  cs.style |= WS_CLIPCHILDREN;
  return CFrameWnd::PreCreateWindow(cs);
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpcs) {
  if (CFrameWnd::OnCreate(lpcs) == -1) return -1;
  m_hStatus = CreateWindow("STATIC", "", WS_CHILD | WS_VISIBLE | WS_BORDER | SS_LEFT, 0, 0, 0, 0, m_hWnd,
                           HMENU(kStatusId), AfxGetInstanceHandle(), nullptr);
  if (!m_hStatus) return -1;
  RecalcLayout();
  return 0;
}

void CMainFrame::RecalcLayout(BOOL) {
  if (!m_hStatus) return;
  RECT rc;
  ::GetClientRect(m_hWnd, &rc);
  TEXTMETRIC tm{};
  HDC dc = ::GetDC(m_hWnd);
  GetTextMetrics(dc, &tm);
  ::ReleaseDC(m_hWnd, dc);
  int height = tm.tmHeight + 4;
  ::MoveWindow(m_hStatus, -1, rc.bottom - height + 1, rc.right + 2, height, TRUE);
}

void CMainFrame::SetStatusText(LPCSTR text) {
  if (!m_hStatus) return;
  char now[64] = "";
  ::GetWindowText(m_hStatus, now, sizeof now);
  if (lstrcmp(now, text) != 0) ::SetWindowText(m_hStatus, text);
}

void CMainFrame::OnServiceOn() {
  m_nService = !m_nService;
  SETSERVICEFLAG(m_nService);
}

void CMainFrame::OnUpdateServiceOn(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_nService ? 1 : 0); }

void CMainFrame::OnServiceInfo() {
  CDialog dialog(IDD_SERVICE_INFO, this);
  dialog.DoModal();
}

void CMainFrame::OnUserSetup() {
  CUserSetupDlg dialog(this);
  dialog.DoModal();
}

void CMainFrame::OnMinimizeOnOpen() { VnftpdApp()->ToggleMinimize(); }

void CMainFrame::OnUpdateMinimizeOnOpen(CCmdUI* pCmdUI) { pCmdUI->SetCheck(VnftpdApp()->m_minimize ? 1 : 0); }

void CMainFrame::OnFileNew() {
  CClientVW* view = CClientVW::CreateForLookout(this);
  if (!view) return;
  view->ShowWindow(SW_SHOWMINNOACTIVE);
}

void CMainFrame::OnAppAbout() {
  CAboutDlg dialog(this);
  dialog.DoModal();
}

void CMainFrame::OnWindowCascade() {
  int step = 0;
  for (HWND w : SessionWindows(m_hWnd)) {
    if (::IsIconic(w)) continue;
    ::SetWindowPos(w, 0, step, step, 360, 180, SWP_NOZORDER | SWP_NOACTIVATE);
    step += 16;
  }
}

void CMainFrame::OnWindowTile() {
  std::vector<HWND> open;
  for (HWND w : SessionWindows(m_hWnd)) {
    if (!::IsIconic(w)) open.push_back(w);
  }
  if (open.empty()) return;
  RECT rc, status;
  ::GetClientRect(m_hWnd, &rc);
  ::GetWindowRect(m_hStatus, &status);
  int height = (rc.bottom - (status.bottom - status.top)) / int(open.size());
  for (size_t i = 0; i < open.size(); ++i)
    ::SetWindowPos(open[i], 0, 0, int(i) * height, rc.right, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CMainFrame::OnWindowArrange() {
  RECT rc, status;
  ::GetClientRect(m_hWnd, &rc);
  ::GetWindowRect(m_hStatus, &status);
  int x = 0, bottom = rc.bottom - (status.bottom - status.top);
  for (HWND w : SessionWindows(m_hWnd)) {
    if (!::IsIconic(w)) continue;
    RECT icon;
    ::GetWindowRect(w, &icon);
    ::SetWindowPos(w, 0, x, bottom - (icon.bottom - icon.top), 0, 0, SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE);
    x += icon.right - icon.left + 8;
  }
}
