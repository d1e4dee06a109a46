// CToolBar: buttons over a strip of images, laid out left to right with
// separators between them; drawn as Windows 3.1 draws them (raised, pressed,
// checked, greyed); a click sends the frame the button's command when the
// button is released under the mouse; the update pass sets each button's
// enabled and checked state.
#include <algorithm>

#include "afx/afxext.h"
#include "afx_internal.h"

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_MESSAGE(WM_CANCELMODE, OnCancelMode)
END_MESSAGE_MAP()

namespace {

// Neighbouring buttons share their black edge.
constexpr int kOverlap = 1;
constexpr int kSeparatorWidth = 8;

// One button's update request: its enabled and checked states.
class CToolCmdUI : public CCmdUI {
 public:
  void Enable(BOOL bOn) override {
    CCmdUI::Enable(bOn);
    Apply(TBBS_DISABLED, !bOn ? TBBS_DISABLED : 0);
  }
  void SetCheck(int nCheck) override {
    UINT state = nCheck == 1 ? TBBS_CHECKED : nCheck == 2 ? TBBS_INDETERMINATE : 0;
    Apply(TBBS_CHECKED | TBBS_INDETERMINATE, state);
  }

 private:
  void Apply(UINT mask, UINT bits) {
    CToolBar* bar = static_cast<CToolBar*>(m_pOther);
    int index = static_cast<int>(m_nIndex);
    UINT old = bar->GetButtonStyle(index);
    UINT now = (old & ~mask) | bits;
    // A button that goes grey lets go of the mouse's press.
    if (bits & TBBS_DISABLED) now &= ~TBBS_PRESSED;
    if (now != old) bar->SetButtonStyle(index, now);
  }
};

void FillSolid(HDC hdc, int x, int y, int cx, int cy, COLORREF color) {
  HBRUSH brush = ::CreateSolidBrush(color);
  RECT r{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x + cx), static_cast<int16_t>(y + cy)};
  ::FillRect(hdc, &r, brush);
  ::DeleteObject(brush);
}

}  // namespace

CToolBar::CToolBar() : m_sizeButton(24, 22), m_sizeImage(16, 15) {
  m_cyTopBorder = 3;
  m_cyBottomBorder = 3;
}

CToolBar::~CToolBar() {
  if (m_hbmImageWell) ::DeleteObject(m_hbmImageWell);
}

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) { return CreateBar(pParentWnd, dwStyle, nID); }

void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage) {
  if (sizeButton.cx <= 0 || sizeButton.cy <= 0 || sizeImage.cx <= 0 || sizeImage.cy <= 0) return;
  m_sizeButton = sizeButton;
  m_sizeImage = sizeImage;
  if (m_hWnd) Invalidate();
}

void CToolBar::SetHeight(int cyHeight) {
  int spare = std::max(0, cyHeight - m_sizeButton.cy);
  m_cyTopBorder = spare / 2;
  m_cyBottomBorder = spare - spare / 2;
  if (m_hWnd) Invalidate();
}

BOOL CToolBar::LoadBitmap(LPCSTR lpszResourceName) {
  HBITMAP hbm = ::LoadBitmap(AfxGetResourceHandle(), lpszResourceName);
  if (!hbm) return FALSE;
  if (m_hbmImageWell) ::DeleteObject(m_hbmImageWell);
  m_hbmImageWell = hbm;
  BITMAP info{};
  ::GetObject(hbm, sizeof info, &info);
  m_nImages = m_sizeImage.cx > 0 ? info.bmWidth / m_sizeImage.cx : 0;
  if (m_hWnd) Invalidate();
  return TRUE;
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount) {
  if (nIDCount < 0 || (nIDCount > 0 && !lpIDArray)) return FALSE;
  m_buttons.clear();
  int image = 0;
  for (int i = 0; i < nIDCount; ++i) {
    AFX_TBBUTTON b{lpIDArray[i], TBBS_BUTTON, 0};
    if (b.nID == ID_SEPARATOR) {
      b.nStyle = TBBS_SEPARATOR;
      b.iImage = kSeparatorWidth;
    } else {
      b.iImage = image++;
    }
    m_buttons.push_back(b);
  }
  m_iButtonCapture = -1;
  if (m_hWnd) Invalidate();
  return TRUE;
}

int CToolBar::CommandToIndex(UINT nIDFind) const {
  for (size_t i = 0; i < m_buttons.size(); ++i) {
    if (m_buttons[i].nID == nIDFind) return static_cast<int>(i);
  }
  return -1;
}

UINT CToolBar::GetItemID(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetCount()) return ID_SEPARATOR;
  return m_buttons[nIndex].nID;
}

void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const {
  if (!lpRect) return;
  *lpRect = CRect(0, 0, 0, 0);
  if (nIndex < 0 || nIndex >= GetCount()) return;
  int x = m_cxLeftBorder;
  for (int i = 0;; ++i) {
    const AFX_TBBUTTON& b = m_buttons[i];
    int cx = (b.nStyle & TBBS_SEPARATOR) ? b.iImage : m_sizeButton.cx;
    if (i == nIndex) {
      *lpRect = CRect(x, m_cyTopBorder, x + cx, m_cyTopBorder + m_sizeButton.cy);
      return;
    }
    x += (b.nStyle & TBBS_SEPARATOR) ? cx : cx - kOverlap;
  }
}

UINT CToolBar::GetButtonStyle(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetCount()) return 0;
  return m_buttons[nIndex].nStyle;
}

void CToolBar::SetButtonStyle(int nIndex, UINT nStyle) {
  if (nIndex < 0 || nIndex >= GetCount()) return;
  if (m_buttons[nIndex].nStyle == nStyle) return;
  m_buttons[nIndex].nStyle = nStyle;
  InvalidateButton(nIndex);
}

void CToolBar::GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const {
  if (nIndex < 0 || nIndex >= GetCount()) {
    nID = ID_SEPARATOR;
    nStyle = 0;
    iImage = 0;
    return;
  }
  nID = m_buttons[nIndex].nID;
  nStyle = m_buttons[nIndex].nStyle;
  iImage = m_buttons[nIndex].iImage;
}

// A separator's image index is its width; a change of it moves every
// button after it, so the whole bar is drawn again.
void CToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage) {
  if (nIndex < 0 || nIndex >= GetCount()) return;
  if ((nStyle & TBBS_SEPARATOR) && iImage < 0) iImage = 0;
  m_buttons[nIndex] = AFX_TBBUTTON{nID, nStyle, iImage};
  if (m_iButtonCapture == nIndex) m_iButtonCapture = -1;
  if (m_hWnd) Invalidate();
}

int CToolBar::HitTest(CPoint point) const {
  for (int i = 0; i < GetCount(); ++i) {
    CRect r;
    GetItemRect(i, &r);
    if (r.PtInRect(point)) {
      // Where two buttons share an edge, it belongs to the later one.
      if (i + 1 < GetCount()) {
        CRect next;
        GetItemRect(i + 1, &next);
        if (next.PtInRect(point)) continue;
      }
      return i;
    }
  }
  return -1;
}

CSize CToolBar::CalcFixedLayout(BOOL, BOOL) {
  RECT rc{0, 0, 0, 0};
  if (HWND parent = ::GetParent(m_hWnd)) ::GetClientRect(parent, &rc);
  return CSize(rc.right - rc.left, m_cyTopBorder + m_sizeButton.cy + m_cyBottomBorder);
}

void CToolBar::InvalidateButton(int nIndex) {
  if (!m_hWnd) return;
  CRect r;
  GetItemRect(nIndex, &r);
  if (!r.IsRectEmpty()) ::InvalidateRect(m_hWnd, &r, TRUE);
}

// ---- Drawing -----------------------------------------------------------------------
void CToolBar::DoPaint(CDC* pDC) {
  CControlBar::DoPaint(pDC);
  for (int i = 0; i < GetCount(); ++i) {
    if (!(m_buttons[i].nStyle & TBBS_SEPARATOR)) DrawButton(pDC, i);
  }
}

// A button: a black edge with its corners cut, the face, a white highlight
// at the top and left and a grey shadow at the bottom and right when it is
// up; the shadow at the top and left and the image one pixel down and right
// when it is down (pressed or checked); a checked button's face is
// dithered with white; a disabled one's image is its outline embossed in
// white and grey.
void CToolBar::DrawButton(CDC* pDC, int nIndex) {
  HDC hdc = pDC->m_hDC;
  CRect r;
  GetItemRect(nIndex, &r);
  const UINT style = m_buttons[nIndex].nStyle;
  const int x = r.left, y = r.top, cx = r.Width(), cy = r.Height();
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
  const COLORREF highlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
  const COLORREF frame = ::GetSysColor(COLOR_WINDOWFRAME);
  const bool checked = (style & (TBBS_CHECKED | TBBS_INDETERMINATE)) != 0;
  const bool down = (style & TBBS_PRESSED) || checked;
  const bool disabled = (style & TBBS_DISABLED) != 0;

  FillSolid(hdc, x + 1, y + 1, cx - 2, cy - 2, face);
  FillSolid(hdc, x + 1, y, cx - 2, 1, frame);
  FillSolid(hdc, x + 1, y + cy - 1, cx - 2, 1, frame);
  FillSolid(hdc, x, y + 1, 1, cy - 2, frame);
  FillSolid(hdc, x + cx - 1, y + 1, 1, cy - 2, frame);
  if (down) {
    FillSolid(hdc, x + 1, y + 1, cx - 2, 1, shadow);
    FillSolid(hdc, x + 1, y + 1, 1, cy - 2, shadow);
  } else {
    FillSolid(hdc, x + 1, y + 1, cx - 3, 1, highlight);
    FillSolid(hdc, x + 1, y + 1, 1, cy - 3, highlight);
    FillSolid(hdc, x + 1, y + cy - 2, cx - 2, 1, shadow);
    FillSolid(hdc, x + cx - 2, y + 1, 1, cy - 2, shadow);
  }
  if (checked && !(style & TBBS_PRESSED)) {
    // Every other pixel of the face inside the shadow turns white.
    for (int py = y + 2; py < y + cy - 1; ++py) {
      for (int px = x + 2 + ((py + x) & 1); px < x + cx - 1; px += 2) ::SetPixel(hdc, px, py, highlight);
    }
  }

  if (!m_hbmImageWell) return;
  const int iImage = m_buttons[nIndex].iImage;
  if (iImage < 0 || iImage >= m_nImages) return;
  int ix = x + (cx - m_sizeImage.cx) / 2 + (down ? 1 : 0);
  int iy = y + (cy - m_sizeImage.cy) / 2 + (down ? 1 : 0);
  HDC mem = ::CreateCompatibleDC(hdc);
  if (!mem) return;
  HGDIOBJ old = ::SelectObject(mem, m_hbmImageWell);
  const int sx = iImage * m_sizeImage.cx;
  if (!disabled) {
    ::BitBlt(hdc, ix, iy, m_sizeImage.cx, m_sizeImage.cy, mem, sx, 0, SRCCOPY);
  } else {
    // The image's dark pixels (neither face nor highlight) make the
    // outline: white one pixel down and right, then grey over it.
    std::vector<bool> outline(static_cast<size_t>(m_sizeImage.cx) * m_sizeImage.cy);
    for (int py = 0; py < m_sizeImage.cy; ++py) {
      for (int px = 0; px < m_sizeImage.cx; ++px) {
        COLORREF c = ::GetPixel(mem, sx + px, py);
        outline[static_cast<size_t>(py) * m_sizeImage.cx + px] = c != face && c != highlight && c != CLR_INVALID;
      }
    }
    for (int pass = 0; pass < 2; ++pass) {
      int offset = pass == 0 ? 1 : 0;
      COLORREF color = pass == 0 ? highlight : shadow;
      for (int py = 0; py < m_sizeImage.cy; ++py) {
        for (int px = 0; px < m_sizeImage.cx; ++px) {
          if (!outline[static_cast<size_t>(py) * m_sizeImage.cx + px]) continue;
          int dx = ix + px + offset, dy = iy + py + offset;
          if (dx < x + cx - 2 && dy < y + cy - 2) ::SetPixel(hdc, dx, dy, color);
        }
      }
    }
  }
  ::SelectObject(mem, old);
  ::DeleteDC(mem);
}

// ---- The mouse ---------------------------------------------------------------------
void CToolBar::OnLButtonDown(UINT, CPoint point) {
  int i = HitTest(point);
  if (i < 0 || (m_buttons[i].nStyle & (TBBS_SEPARATOR | TBBS_DISABLED))) {
    Default();
    return;
  }
  m_iButtonCapture = i;
  ::SetCapture(m_hWnd);
  SetButtonStyle(i, m_buttons[i].nStyle | TBBS_PRESSED);
  ::UpdateWindow(m_hWnd);
}

// While the mouse is held the button is down only when the mouse is over it.
void CToolBar::OnMouseMove(UINT, CPoint point) {
  if (m_iButtonCapture < 0 || m_iButtonCapture >= GetCount()) return;
  const int i = m_iButtonCapture;
  UINT style = m_buttons[i].nStyle;
  UINT now = HitTest(point) == i ? (style | TBBS_PRESSED) : (style & ~TBBS_PRESSED);
  if (now != style) {
    SetButtonStyle(i, now);
    ::UpdateWindow(m_hWnd);
  }
}

void CToolBar::OnLButtonUp(UINT, CPoint point) {
  if (m_iButtonCapture < 0) {
    Default();
    return;
  }
  const int i = m_iButtonCapture;
  m_iButtonCapture = -1;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  if (i >= GetCount()) return;
  const bool over = HitTest(point) == i && !(m_buttons[i].nStyle & TBBS_DISABLED);
  UINT style = m_buttons[i].nStyle & ~TBBS_PRESSED;
  if (over && (style & TBBS_CHECKBOX)) style ^= TBBS_CHECKED;
  SetButtonStyle(i, style);
  ::UpdateWindow(m_hWnd);
  if (!over) return;
  // The frame runs the command through its routing; the bar may be gone
  // when it returns.
  HWND parent = ::GetParent(m_hWnd);
  if (parent) ::SendMessage(parent, WM_COMMAND, m_buttons[i].nID, 0);
}

LRESULT CToolBar::OnCancelMode(WPARAM, LPARAM) {
  if (m_iButtonCapture >= 0) {
    int i = m_iButtonCapture;
    m_iButtonCapture = -1;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    SetButtonStyle(i, m_buttons[i].nStyle & ~TBBS_PRESSED);
  }
  return 0;
}

// ---- The update pass ---------------------------------------------------------------
void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
  CToolCmdUI state;
  state.m_pOther = this;
  state.m_nIndexMax = static_cast<UINT>(GetCount());
  for (int i = 0; i < GetCount(); ++i) {
    if (m_buttons[i].nStyle & TBBS_SEPARATOR) continue;
    state.m_nIndex = static_cast<UINT>(i);
    state.m_nID = m_buttons[i].nID;
    state.DoUpdate(pTarget, bDisableIfNoHndler);
    // A handler may have changed the bar's buttons.
    if (i >= GetCount()) break;
  }
}
