// CWnd: creating windows, the message path through the map, and the
// members that wrap the layer's window calls.
#include "afx/afxwnd.h"
#include "afx_internal.h"

// Looks at direct children only, and the first match in Z order wins. Ids are compared as 16-bit
// signed values, so a child whose id word is 0xFFFF is found by -1 as well as by 65535. Returns 0
// for a null parent or when no child matches.
HWND AfxGetDlgItem(HWND hWndParent, int nID) {
  if (!hWndParent) return 0;
  for (HWND h = ::GetWindow(hWndParent, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
    if (static_cast<short>(::GetWindowWord(h, GWW_ID)) == static_cast<short>(nID)) return h;
  }
  return 0;
}

// CreateEx reads every creation argument back from cs after this call, so whatever is changed here
// is what the window gets. FALSE stops the creation before any window exists.
BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (!cs.lpszClass) cs.lpszClass = AFX_WND_CLASS;
  return TRUE;
}

// The object is not attached from the handle returned at the end but by AfxWndProc, at the first
// message sent while CreateWindowEx is still running. Handlers called during creation can
// therefore already use m_hWnd.
BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, void* lpParam) {
  // An object holds one window at a time; it must be detached or its window destroyed before it
  // can create another.
  if (m_hWnd) return FALSE;
  CREATESTRUCT cs{};
  cs.dwExStyle = dwExStyle;
  cs.lpszClass = lpszClassName;
  cs.lpszName = lpszWindowName;
  cs.style = static_cast<LONG>(dwStyle);
  cs.x = x;
  cs.y = y;
  cs.cx = nWidth;
  cs.cy = nHeight;
  cs.hwndParent = hWndParent;
  cs.hMenu = nIDorHMenu;
  cs.hInstance = AfxGetInstanceHandle();
  cs.lpCreateParams = lpParam;
  // PostNcDestroy is called here as well, so an object that deletes itself there is also freed
  // when no window was ever made. Nothing of the object may be used after it.
  if (!PreCreateWindow(cs)) {
    PostNcDestroy();
    return FALSE;
  }
  // The framework's classes are registered on first use; other names are left as they are. The
  // result is not needed, since CreateWindowEx fails for a class that does not exist.
  AfxEnsureWndClass(cs.lpszClass);
  AfxTaskState& state = AfxGetTaskState();
  // Put back after the call, so that an object whose hook did not fire, as with a control's class,
  // is not attached to some later window.
  CWnd* savedInit = state.pWndInit;
  state.pWndInit = this;
  HWND hWnd = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y,
                               cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
  // AfxAttachOnFirstMessage clears pWndInit when it attaches the object, so finding this object
  // still there means the framework's procedure was not called. It has to be read before the
  // restore, and it compares pointers only because the object may already be deleted.
  const bool hooked = state.pWndInit != this;
  state.pWndInit = savedInit;
  // A window that refused its creation has been destroyed, and an object
  // that deletes itself is gone with it: nothing of it may be touched.
  if (!hWnd) return FALSE;
  // A window of a class whose procedure is not the framework's (a control)
  // is subclassed once it exists.
  if (!hooked && !SubclassWindow(hWnd)) return FALSE;
  return TRUE;
}

// The rectangle's edges become a position and a size: {10, 20, 110, 70} gives x 10, y 20, width
// 100, height 50. WS_CHILD is added whatever the caller passes, and for a child window the menu
// argument carries the id, hence the cast of nID.
BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, void* pContext) {
  return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, pParentWnd ? pParentWnd->m_hWnd : 0, static_cast<HMENU>(nID), pContext);
}

// m_hWnd is cleared when WM_NCDESTROY passes through AfxCallWndProc, not here. An object that
// deletes itself in PostNcDestroy is gone when the call returns, so no member may be read after
// it.
BOOL CWnd::DestroyWindow() {
  if (!m_hWnd) return FALSE;
  return ::DestroyWindow(m_hWnd);
}

// Messages that OnWndMsg does not take go on to DefWindowProc, which picks the procedure of a
// subclassed window or the system's.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT r = 0;
  if (!OnWndMsg(message, wParam, lParam, &r)) r = DefWindowProc(message, wParam, lParam);
  return r;
}

// The order decides who wins: commands by their own route, then this window's map, then owner-draw
// controls. A window with its own map entry for WM_DRAWITEM therefore keeps its controls from
// drawing themselves through the reflection below.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_COMMAND) {
    if (!OnCommand(wParam, lParam)) return FALSE;
    if (pResult) *pResult = 1;
    return TRUE;
  }
  // FromHandle is the lookup given to the dispatcher, so a handler gets a temporary object for a
  // window that has none of its own.
  if (AfxDispatchWindowMessage(this, message, wParam, lParam, pResult, &CWnd::FromHandle)) return TRUE;
  // Owner-draw controls with objects of their own draw and measure themselves.
  if ((message == WM_DRAWITEM || message == WM_MEASUREITEM) && AfxReflectOwnerDraw(m_hWnd, message, lParam)) {
    if (pResult) *pResult = TRUE;
    return TRUE;
  }
  return FALSE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) { return AfxDispatchCommand(this, wParam, lParam); }

// ---- Default handlers: the message's default processing -------------------------
int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
// Default() sends on the message as it arrived, not the handler's arguments. A derived handler
// that changes its arguments and then calls one of these base handlers does not change what the
// default processing sees.
void CWnd::OnDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnTimer(UINT) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnDropFiles(HANDLE) { Default(); }
void CWnd::OnDrawItem(int, DRAWITEMSTRUCT*) { Default(); }
void CWnd::OnMeasureItem(int, MEASUREITEMSTRUCT*) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
BOOL CWnd::OnQueryEndSession() { return static_cast<BOOL>(Default()); }
void CWnd::OnSysColorChange() { Default(); }

// ---- The window ------------------------------------------------------------------
LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::PostMessage(m_hWnd, message, wParam, lParam);
}

namespace {

// A child gets the message before its own children do. It may destroy itself while handling it, so
// IsWindow is asked before going deeper.
void SendToDescendants(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep) {
  for (HWND h = ::GetWindow(hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
    ::SendMessage(h, message, wParam, lParam);
    if (bDeep && ::IsWindow(h)) SendToDescendants(h, message, wParam, lParam, bDeep);
  }
}

}  // namespace

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep) {
  SendToDescendants(m_hWnd, message, wParam, lParam, bDeep);
}

// Null is taken as empty text.
void CWnd::SetWindowText(LPCSTR lpszString) { ::SetWindowText(m_hWnd, lpszString ? lpszString : ""); }

int CWnd::GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const {
  return ::GetWindowText(m_hWnd, lpszStringBuf, nMaxCount);
}

// The extra character is for the terminating zero: a title of 5 characters asks for a buffer of 6.
// ReleaseBuffer then takes the string's length from that zero, so p must not be used afterwards.
void CWnd::GetWindowText(CString& rString) const {
  int n = ::GetWindowTextLength(m_hWnd);
  LPSTR p = rString.GetBuffer(n + 1);
  ::GetWindowText(m_hWnd, p, n + 1);
  rString.ReleaseBuffer();
}

int CWnd::GetWindowTextLength() const { return ::GetWindowTextLength(m_hWnd); }
DWORD CWnd::GetStyle() const { return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_STYLE)); }
DWORD CWnd::GetExStyle() const { return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_EXSTYLE)); }
// The id word is sign-extended, so 0xFFFF is returned as -1, in step with the comparison in
// AfxGetDlgItem.
int CWnd::GetDlgCtrlID() const { return static_cast<short>(::GetWindowWord(m_hWnd, GWW_ID)); }
// Null when there is no such child. A child without an object of its own comes back as a temporary
// from FromHandle.
CWnd* CWnd::GetDlgItem(int nID) const { return FromHandle(AfxGetDlgItem(m_hWnd, nID)); }
CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
BOOL CWnd::ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
void CWnd::Invalidate(BOOL bErase) { ::InvalidateRect(m_hWnd, nullptr, bErase); }
void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase) { ::InvalidateRect(m_hWnd, lpRect, bErase); }
BOOL CWnd::EnableWindow(BOOL bEnable) { return ::EnableWindow(m_hWnd, bEnable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }
BOOL CWnd::IsZoomed() const { return ::IsZoomed(m_hWnd); }

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
  ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint) {
  ::MoveWindow(m_hWnd, lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top,
               bRepaint);
}

// A null pWndInsertAfter means the top of the Z order, not "leave it where it is"; for that,
// nFlags must include SWP_NOZORDER.
BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
  return ::SetWindowPos(m_hWnd, pWndInsertAfter ? pWndInsertAfter->m_hWnd : HWND_TOP, x, y, cx, cy, nFlags);
}

void CWnd::GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }
void CWnd::GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }
void CWnd::ClientToScreen(LPPOINT lpPoint) const { ::ClientToScreen(m_hWnd, lpPoint); }
void CWnd::ScreenToClient(LPPOINT lpPoint) const { ::ScreenToClient(m_hWnd, lpPoint); }

// The rectangle is treated as two points, left with top and right with bottom, which relies on
// those fields lying next to each other in RECT. Both corners move by the same amount, so the size
// stays.
void CWnd::ClientToScreen(LPRECT lpRect) const {
  ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->left));
  ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->right));
}

void CWnd::ScreenToClient(LPRECT lpRect) const {
  ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->left));
  ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->right));
}

// The window is centred over the given window, else its owner, else its parent. Without one that
// is visible and not minimized, the screen is used.
void CWnd::CenterWindow(CWnd* pAlternateOwner) {
  HWND hCenter = pAlternateOwner ? pAlternateOwner->m_hWnd : ::GetWindow(m_hWnd, GW_OWNER);
  if (!hCenter) hCenter = ::GetParent(m_hWnd);
  RECT area;
  if (hCenter && ::IsWindowVisible(hCenter) && !::IsIconic(hCenter)) {
    ::GetWindowRect(hCenter, &area);
  } else {
    area = RECT{0, 0, static_cast<short>(::GetSystemMetrics(SM_CXSCREEN)),
                static_cast<short>(::GetSystemMetrics(SM_CYSCREEN))};
  }
  RECT self;
  ::GetWindowRect(m_hWnd, &self);
  int w = self.right - self.left;
  int h = self.bottom - self.top;
  // Halving the sum of the edges less the width leaves equal margins: an area from 100 to 500 and
  // a width of 200 give x = 200, with 100 free on both sides.
  int x = (area.left + area.right - w) / 2;
  int y = (area.top + area.bottom - h) / 2;
  // Kept on the screen.
  int cxScreen = ::GetSystemMetrics(SM_CXSCREEN);
  int cyScreen = ::GetSystemMetrics(SM_CYSCREEN);
  // The right and bottom edges are corrected first and the left and top last, so a window larger
  // than the screen keeps its top left corner visible. At 800 wide on a 640 screen x becomes -160,
  // then 0.
  if (x + w > cxScreen) x = cxScreen - w;
  if (y + h > cyScreen) y = cyScreen - h;
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  POINT p{static_cast<short>(x), static_cast<short>(y)};
  // x and y are screen coordinates so far, but SetWindowPos places a child relative to its
  // parent's client area.
  if (::GetWindowLong(m_hWnd, GWL_STYLE) & WS_CHILD) ::ScreenToClient(::GetParent(m_hWnd), &p);
  ::SetWindowPos(m_hWnd, 0, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Returns the window that had the focus before, or null if none had it.
CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
UINT CWnd::SetTimer(UINT nIDEvent, UINT nElapse, TIMERPROC lpfnTimer) {
  return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}
BOOL CWnd::KillTimer(UINT nIDEvent) { return ::KillTimer(m_hWnd, nIDEvent); }
HMENU CWnd::GetMenu() const { return ::GetMenu(m_hWnd); }
BOOL CWnd::SetMenu(HMENU hMenu) { return ::SetMenu(m_hWnd, hMenu); }
void CWnd::DrawMenuBar() { ::DrawMenuBar(m_hWnd); }
BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const { return ::GetWindowPlacement(m_hWnd, lpwndpl); }
BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* lpwndpl) { return ::SetWindowPlacement(m_hWnd, lpwndpl); }

// Without a caption the application's name is shown.
int CWnd::MessageBox(LPCSTR lpszText, LPCSTR lpszCaption, UINT nType) {
  return ::MessageBox(m_hWnd, lpszText ? lpszText : "", lpszCaption ? lpszCaption : AfxGetAppName(), nType);
}

// A missing control is passed over without any sign to the caller.
void CWnd::SetDlgItemText(int nID, LPCSTR lpszString) {
  if (HWND h = AfxGetDlgItem(m_hWnd, nID)) ::SetWindowText(h, lpszString ? lpszString : "");
}

// 0 is returned for a missing control too, so it cannot be told from a control that answers 0.
LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND h = AfxGetDlgItem(m_hWnd, nID);
  return h ? ::SendMessage(h, message, wParam, lParam) : 0;
}

// Bits are removed first and added second, so a bit in both masks ends up set: style 5 with 1
// removed and 2 added becomes 6. FALSE means that the style was already as asked, not that the
// call failed.
BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  DWORD style = GetStyle();
  DWORD changed = (style & ~dwRemove) | dwAdd;
  if (changed == style) return FALSE;
  ::SetWindowLong(m_hWnd, GWL_STYLE, LONG(changed));
  // With nFlags 0 only the stored style changes. A caller that needs the frame worked out again
  // passes SWP_FRAMECHANGED; size, position, order and activation are held still in either case.
  if (nFlags)
    ::SetWindowPos(m_hWnd, 0, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
  return TRUE;
}

int CWnd::GetDlgItemText(int nID, LPSTR lpStr, int nMaxCount) const {
  HWND h = AfxGetDlgItem(m_hWnd, nID);
  if (!h) {
    // The caller gets an empty string for a missing control, but a buffer of size 0 is not written
    // to.
    if (nMaxCount > 0) lpStr[0] = '\0';
    return 0;
  }
  return ::GetWindowText(h, lpStr, nMaxCount);
}

void CWnd::CheckDlgButton(int nIDButton, UINT nCheck) {
  if (HWND h = AfxGetDlgItem(m_hWnd, nIDButton)) ::SendMessage(h, BM_SETCHECK, nCheck, 0);
}

UINT CWnd::IsDlgButtonChecked(int nIDButton) const {
  HWND h = AfxGetDlgItem(m_hWnd, nIDButton);
  return h ? static_cast<UINT>(::SendMessage(h, BM_GETCHECK, 0, 0)) : 0;
}

// Both ends of the range are included, and each button in it is either set or cleared. An
// nIDCheckButton outside the range clears them all.
void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
  for (int id = nIDFirstButton; id <= nIDLastButton; ++id) CheckDlgButton(id, id == nIDCheckButton ? 1 : 0);
}

// Returns the first button in id order whose state is not 0, skipping ids without a control. 0
// means that none is checked, so 0 is of no use as a button's id here.
int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) {
  for (int id = nIDFirstButton; id <= nIDLastButton; ++id) {
    HWND h = AfxGetDlgItem(m_hWnd, id);
    if (h && ::SendMessage(h, BM_GETCHECK, 0, 0)) return id;
  }
  return 0;
}
