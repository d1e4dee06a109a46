// CControlBar: the window of a bar, its face, the idle update pass, what
// its child controls send on to the frame, and the frame's layout of its
// bars.
#include <algorithm>

#include "afx/afxext.h"
#include "afx_internal.h"

// Gives a bar its child window, paints its face and edge lines, and links it to the frame around
// it. Messages from controls on the bar are tried in its own message map and then sent to the
// parent, while the idle message has the bar update its items through the frame.
// AfxLayoutControlBars places the visible bars along the frame's top and bottom and leaves the
// remaining area in the caller's rectangle.
IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
ON_WM_PAINT()
ON_MESSAGE(WM_ERASEBKGND, OnEraseBkgnd)
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

BOOL CControlBar::CreateBar(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
  if (!pParentWnd || !pParentWnd->m_hWnd) return FALSE;
  // The alignment bits are kept here and removed from the window style below; with none given the
  // bar goes to the top.
  m_dwStyle = dwStyle & CBRS_ALIGN_ANY;
  if (!m_dwStyle) m_dwStyle = CBRS_TOP;
  LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(0, IDC_ARROW), static_cast<HBRUSH>(COLOR_BTNFACE + 1));
  if (!cls) return FALSE;
  // Child controls on the bar (combos in separators) keep their own pixels.
  DWORD style = (dwStyle & ~CBRS_ALIGN_ANY) | WS_CHILD | WS_CLIPCHILDREN;
  // Created empty: its place and size come from AfxLayoutControlBars.
  return CWnd::Create(cls, nullptr, style, CRect(0, 0, 0, 0), pParentWnd, nID);
}

CSize CControlBar::CalcFixedLayout(BOOL, BOOL) { return CSize(0, m_cyTopBorder + m_cyBottomBorder); }

LRESULT CControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM: {
      LRESULT r = 0;
      // The bar's own map comes first; only what it does not handle reaches the parent, whose
      // result goes back to the control.
      if (OnWndMsg(message, wParam, lParam, &r)) return r;
      HWND parent = ::GetParent(m_hWnd);
      return parent ? ::SendMessage(parent, message, wParam, lParam) : 0;
    }
    default:
      return CWnd::WindowProc(message, wParam, lParam);
  }
}

LRESULT CControlBar::OnEraseBkgnd(WPARAM wParam, LPARAM) {
  RECT rc;
  ::GetClientRect(m_hWnd, &rc);
  ::FillRect(reinterpret_cast<HDC>(wParam), &rc, ::GetSysColorBrush(COLOR_BTNFACE));
  // Nonzero tells Windows that the background is done.
  return 1;
}

void CControlBar::OnPaint() {
  CPaintDC dc(this);
  DoPaint(&dc);
}

// The face, a highlight along the top and a black line on the side that
// meets the view.
void CControlBar::DoPaint(CDC* pDC) {
  RECT rc;
  ::GetClientRect(m_hWnd, &rc);
  HDC hdc = pDC->m_hDC;
  ::FillRect(hdc, &rc, ::GetSysColorBrush(COLOR_BTNFACE));
  RECT line = rc;
  // A bottom bar meets the view at its top edge, so black takes row 0 and the highlight moves to
  // row 1.
  if (m_dwStyle & CBRS_BOTTOM) {
    line.bottom = line.top + 1;
    ::FillRect(hdc, &line, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    line.top = 1;
    line.bottom = 2;
    ::FillRect(hdc, &line, ::GetSysColorBrush(COLOR_BTNHIGHLIGHT));
  } else {
    line.bottom = line.top + 1;
    ::FillRect(hdc, &line, ::GetSysColorBrush(COLOR_BTNHIGHLIGHT));
    line.top = rc.bottom - 1;
    line.bottom = rc.bottom;
    ::FillRect(hdc, &line, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
  }
}

// The idle step's pass: a visible bar asks its frame's routing for the
// state of each item.
LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
  if (!::IsWindowVisible(m_hWnd)) return 0;
  CFrameWnd* pTarget = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
  // When the direct parent is not a frame, the enclosing frame is used.
  if (!pTarget) pTarget = GetParentFrame();
  if (pTarget) OnUpdateCmdUI(pTarget, static_cast<BOOL>(wParam));
  return 0;
}

void AfxLayoutControlBars(HWND hWndFrame, LPRECT lpRect) {
  if (!hWndFrame || !lpRect) return;
  // Bars are taken in sibling order, each from what the earlier ones left. In a frame 400 high, a
  // top bar of 30 takes 0 to 30 and a bottom bar of 20 takes 380 to 400, leaving 30 to 380.
  for (HWND h = ::GetWindow(hWndFrame, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
    CControlBar* pBar = dynamic_cast<CControlBar*>(CWnd::FromHandlePermanent(h));
    // The style bit is tested because IsWindowVisible would also be false for every bar of a frame
    // still hidden.
    if (!pBar || !(::GetWindowLong(h, GWL_STYLE) & WS_VISIBLE)) continue;
    int width = lpRect->right - lpRect->left;
    CSize size = pBar->CalcFixedLayout(TRUE, TRUE);
    // A bar gets at most the height that is left, never a negative one.
    int cy = std::min(static_cast<int>(size.cy), std::max(0, static_cast<int>(lpRect->bottom - lpRect->top)));
    RECT place = *lpRect;
    if (pBar->GetBarStyle() & CBRS_BOTTOM) {
      place.top = static_cast<short>(lpRect->bottom - cy);
      lpRect->bottom = place.top;
    } else {
      place.bottom = static_cast<short>(lpRect->top + cy);
      lpRect->top = place.bottom;
    }
    RECT now;
    ::GetWindowRect(h, &now);
    ::ScreenToClient(hWndFrame, reinterpret_cast<LPPOINT>(&now.left));
    ::ScreenToClient(hWndFrame, reinterpret_cast<LPPOINT>(&now.right));
    // A bar already in place is not moved, which spares it a repaint.
    if (now.left != place.left || now.top != place.top || now.right != place.right || now.bottom != place.bottom)
      ::MoveWindow(h, place.left, place.top, width, cy, TRUE);
  }
}
