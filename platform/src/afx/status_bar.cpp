// CStatusBar: text panes from left to right, each sunken into the bar, the
// stretching ones sharing the width the others leave; the window's text is
// pane 0; the update pass enables (shows) and sets the text of each
// indicator pane.
#include <algorithm>

#include "afx/afxext.h"
#include "afx/afxres.h"
#include "afx_internal.h"

// Keeps the panes in m_panes and works out their places afresh in PaneRects, which painting,
// GetItemRect and InvalidatePane share. Create makes the font and measures its height, and
// SetIndicators replaces the pane list and measures each indicator's text. In the update pass
// OnUpdateCmdUI points a CStatusCmdUI at each command pane, and what the handlers call on it ends
// in SetPaneStyle or SetPaneText. Those two do nothing when the value is unchanged, so repeated
// passes cause no repainting.
IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
ON_MESSAGE(WM_SETTEXT, OnSetText)
ON_MESSAGE(WM_GETTEXT, OnGetText)
ON_MESSAGE(WM_GETTEXTLENGTH, OnGetTextLength)
ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

constexpr int kPaneGap = 4;    // between two panes
constexpr int kPaneInset = 3;  // the border and the space around the text

// One pane's update request: disabled panes show no text.
class CStatusCmdUI : public CCmdUI {
 public:
  void Enable(BOOL bOn) override {
    CCmdUI::Enable(bOn);
    CStatusBar* bar = static_cast<CStatusBar*>(m_pOther);
    int i = static_cast<int>(m_nIndex);
    UINT style = bar->GetPaneStyle(i);
    // Only the flag changes and the text stays in the pane, so enabling it again brings the text
    // back.
    bar->SetPaneStyle(i, bOn ? (style & ~SBPS_DISABLED) : (style | SBPS_DISABLED));
  }
  void SetCheck(int nCheck) override {
    CStatusBar* bar = static_cast<CStatusBar*>(m_pOther);
    int i = static_cast<int>(m_nIndex);
    UINT style = bar->GetPaneStyle(i);
    // A checked pane is shown by its border, raised instead of sunken.
    bar->SetPaneStyle(i, nCheck ? (style | SBPS_POPOUT) : (style & ~SBPS_POPOUT));
  }
  void SetText(LPCSTR lpszText) override {
    static_cast<CStatusBar*>(m_pOther)->SetPaneText(static_cast<int>(m_nIndex), lpszText);
  }
};

void FillSolid(HDC hdc, int x, int y, int cx, int cy, int sysColor) {
  if (cx <= 0 || cy <= 0) return;
  // The rectangle's fields are 16 bits wide here, and a braced initializer does not accept an int
  // variable without the cast.
  RECT r{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x + cx), static_cast<int16_t>(y + cy)};
  ::FillRect(hdc, &r, ::GetSysColorBrush(sysColor));
}

}  // namespace

CStatusBar::CStatusBar() {
  m_cxLeftBorder = 4;
  m_cyTopBorder = 3;
  m_cyBottomBorder = 2;
}

CStatusBar::~CStatusBar() {
  if (m_hFont) ::DeleteObject(m_hFont);
}

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
  // The negative height asks for a character height of 11 without the internal leading. The font
  // is made once and kept until the destructor; if that fails, the system font is used both for
  // measuring and for drawing.
  if (!m_hFont) m_hFont = ::CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH | FF_SWISS, "Helv");
  HDC hdc = ::GetDC(0);
  HGDIOBJ old = ::SelectObject(hdc, m_hFont ? m_hFont : ::GetStockObject(SYSTEM_FONT));
  TEXTMETRIC tm{};
  ::GetTextMetrics(hdc, &tm);
  ::SelectObject(hdc, old);
  ::ReleaseDC(0, hdc);
  // Set before the window exists, because CalcFixedLayout and PaneRects build the bar's height on
  // it.
  m_cyText = tm.tmHeight;
  return CreateBar(pParentWnd, dwStyle, nID);
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
  if (nIDCount < 0 || (nIDCount > 0 && !lpIDArray)) return FALSE;
  // The new list is built aside and moved in at the end, so an id without a string leaves the old
  // panes in place.
  std::vector<AFX_STATUSPANE> panes;
  // Before the window is created the handle is 0 and this is the screen's DC, so the indicators
  // can be measured either way.
  HDC hdc = ::GetDC(m_hWnd);
  HGDIOBJ old = ::SelectObject(hdc, m_hFont ? m_hFont : ::GetStockObject(SYSTEM_FONT));
  BOOL ok = TRUE;
  for (int i = 0; i < nIDCount; ++i) {
    AFX_STATUSPANE pane{lpIDArray[i], SBPS_NORMAL, 0, CString()};
    if (pane.nID == ID_SEPARATOR) {
      // A separator in first place becomes the stretching message pane; a later one is a fixed
      // pane with no text width of its own.
      if (i == 0) pane.nStyle = SBPS_STRETCH;
    } else {
      char text[256];
      if (AfxLoadString(pane.nID, text, sizeof text) <= 0) {
        ok = FALSE;
        // Leaves the loop rather than the function, so the font and the DC are still given back.
        break;
      }
      pane.strText = text;
      SIZE extent{0, 0};
      ::GetTextExtentPoint(hdc, text, lstrlen(text), &extent);
      // The width comes from the string resource; SetPaneText does not change it later, so a
      // longer text is cut off at the pane's edge.
      pane.cxText = extent.cx;
    }
    panes.push_back(pane);
  }
  ::SelectObject(hdc, old);
  ::ReleaseDC(m_hWnd, hdc);
  if (!ok) return FALSE;
  m_panes = std::move(panes);
  if (m_hWnd) Invalidate();
  return TRUE;
}

int CStatusBar::CommandToIndex(UINT nIDFind) const {
  for (size_t i = 0; i < m_panes.size(); ++i) {
    // The first match wins when an id occurs twice, as separators may.
    if (m_panes[i].nID == nIDFind) return static_cast<int>(i);
  }
  return -1;
}

UINT CStatusBar::GetItemID(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetCount()) return ID_SEPARATOR;
  return m_panes[nIndex].nID;
}

std::vector<CRect> CStatusBar::PaneRects() const {
  std::vector<CRect> rects;
  RECT client{0, 0, 0, 0};
  if (m_hWnd) ::GetClientRect(m_hWnd, &client);
  const int top = m_cyTopBorder;
  // Text height plus 4: with a text height of 13 and a top border of 3, the panes reach from 3 to
  // 20.
  const int bottom = top + m_cyText + 2 * kPaneInset - 2;
  int fixed = 0, stretching = 0;
  for (const AFX_STATUSPANE& p : m_panes) {
    fixed += p.cxText + 2 * kPaneInset;
    if (p.nStyle & SBPS_STRETCH) ++stretching;
  }
  // Without the test an empty list would count as -1 gaps.
  int gaps = m_panes.empty() ? 0 : (static_cast<int>(m_panes.size()) - 1) * kPaneGap;
  // With text widths 0, 30 and 30 the panes need 6 + 36 + 36 = 78; a client width of 300 less 8
  // for the borders, 78 and 8 for the gaps leaves 206 to spare. In a bar too narrow the spare is 0
  // and the panes run past the right edge instead of shrinking.
  int spare = std::max(0, client.right - 2 * m_cxLeftBorder - fixed - gaps);
  int x = m_cxLeftBorder;
  int left_over = spare;
  for (const AFX_STATUSPANE& p : m_panes) {
    int cx = p.cxText + 2 * kPaneInset;
    if ((p.nStyle & SBPS_STRETCH) && stretching > 0) {
      // Dividing what is left by the panes still to come loses no pixel: 101 between two gives 50
      // and then 51.
      int share = left_over / stretching--;
      cx += share;
      left_over -= share;
    }
    rects.emplace_back(x, top, x + cx, bottom);
    x += cx + kPaneGap;
  }
  return rects;
}

void CStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const {
  if (!lpRect) return;
  *lpRect = CRect(0, 0, 0, 0);
  if (nIndex < 0 || nIndex >= GetCount()) return;
  *lpRect = PaneRects()[nIndex];
}

void CStatusBar::InvalidatePane(int nIndex) {
  if (!m_hWnd) return;
  CRect r;
  GetItemRect(nIndex, &r);
  // GetItemRect gives an empty rectangle for a bad index, which ends here without a repaint.
  if (!r.IsRectEmpty()) ::InvalidateRect(m_hWnd, &r, TRUE);
}

void CStatusBar::GetPaneText(int nIndex, CString& rString) const {
  if (nIndex < 0 || nIndex >= GetCount()) {
    rString.Empty();
    return;
  }
  rString = m_panes[nIndex].strText;
}

CString CStatusBar::GetPaneText(int nIndex) const {
  CString s;
  GetPaneText(nIndex, s);
  return s;
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCSTR lpszNewText, BOOL bUpdate) {
  if (nIndex < 0 || nIndex >= GetCount()) return FALSE;
  CString text(lpszNewText ? lpszNewText : "");
  // Update handlers may set the same text on each pass; returning here keeps the pane from
  // flickering.
  if (m_panes[nIndex].strText == text) return TRUE;
  m_panes[nIndex].strText = text;
  // With bUpdate off the text is stored but shows only at the next repaint.
  if (bUpdate) InvalidatePane(nIndex);
  return TRUE;
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const {
  if (nIndex < 0 || nIndex >= GetCount()) {
    nID = ID_SEPARATOR;
    nStyle = 0;
    cxWidth = 0;
    return;
  }
  nID = m_panes[nIndex].nID;
  nStyle = m_panes[nIndex].nStyle;
  cxWidth = m_panes[nIndex].cxText;
}

// A new width moves the panes after it: the whole bar is drawn again.
void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth) {
  if (nIndex < 0 || nIndex >= GetCount()) return;
  AFX_STATUSPANE& p = m_panes[nIndex];
  // The exclusive or leaves the bits that differ, so the second half is true when stretching is
  // switched on or off.
  bool moved = p.cxText != cxWidth || ((p.nStyle ^ nStyle) & SBPS_STRETCH);
  p.nID = nID;
  p.cxText = std::max(0, cxWidth);
  if (moved) {
    p.nStyle = nStyle;
    if (m_hWnd) Invalidate();
  } else {
    // The pane stays where it is, so at most its own rectangle is repainted; a change of the id
    // alone repaints nothing.
    SetPaneStyle(nIndex, nStyle);
  }
}

UINT CStatusBar::GetPaneStyle(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetCount()) return 0;
  return m_panes[nIndex].nStyle;
}

void CStatusBar::SetPaneStyle(int nIndex, UINT nStyle) {
  if (nIndex < 0 || nIndex >= GetCount() || m_panes[nIndex].nStyle == nStyle) return;
  bool stretch = ((m_panes[nIndex].nStyle ^ nStyle) & SBPS_STRETCH) != 0;
  m_panes[nIndex].nStyle = nStyle;
  // Switching the stretching changes how the spare width is shared and can move the other panes,
  // so the whole bar is redrawn.
  if (stretch && m_hWnd)
    Invalidate();
  else
    InvalidatePane(nIndex);
}

CSize CStatusBar::CalcFixedLayout(BOOL, BOOL) {
  RECT rc{0, 0, 0, 0};
  if (HWND parent = ::GetParent(m_hWnd)) ::GetClientRect(parent, &rc);
  // The height must match PaneRects: with a text height of 13 it is 3 + 13 + 4 + 2 = 22, which
  // leaves the bottom border of 2 below the panes.
  return CSize(rc.right - rc.left, m_cyTopBorder + m_cyText + 2 * kPaneInset - 2 + m_cyBottomBorder);
}

void CStatusBar::OnSize(UINT, int, int) {
  // The stretching panes follow the width.
  Invalidate();
}

// Each pane: grey above and left, white below and right (sunken), the text
// inside unless the pane is disabled; a pop-out pane the other way round.
void CStatusBar::DoPaint(CDC* pDC) {
  CControlBar::DoPaint(pDC);
  HDC hdc = pDC->m_hDC;
  // One rectangle for each pane in the same order, so both lists share the index.
  std::vector<CRect> rects = PaneRects();
  HGDIOBJ oldFont = ::SelectObject(hdc, m_hFont ? m_hFont : ::GetStockObject(SYSTEM_FONT));
  ::SetBkMode(hdc, TRANSPARENT);
  ::SetTextColor(hdc, ::GetSysColor(COLOR_BTNTEXT));
  for (size_t i = 0; i < m_panes.size(); ++i) {
    const AFX_STATUSPANE& p = m_panes[i];
    const CRect& r = rects[i];
    if (!(p.nStyle & SBPS_NOBORDERS)) {
      int dark = (p.nStyle & SBPS_POPOUT) ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW;
      int light = (p.nStyle & SBPS_POPOUT) ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT;
      FillSolid(hdc, r.left, r.top, r.Width(), 1, dark);
      FillSolid(hdc, r.left, r.top, 1, r.Height(), dark);
      FillSolid(hdc, r.left, r.bottom - 1, r.Width(), 1, light);
      FillSolid(hdc, r.right - 1, r.top, 1, r.Height(), light);
    }
    // Comes after the border, so a disabled or empty pane still shows its frame.
    if ((p.nStyle & SBPS_DISABLED) || p.strText.IsEmpty()) continue;
    CRect text(r.left + kPaneInset, r.top + 1, r.right - kPaneInset + 1, r.bottom - 1);
    ::DrawText(hdc, p.strText, p.strText.GetLength(), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  ::SelectObject(hdc, oldFont);
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL) {
  CStatusCmdUI state;
  state.m_pOther = this;
  state.m_nIndexMax = static_cast<UINT>(GetCount());
  // The count is read again on each round, because a handler may replace the panes during the
  // update.
  for (int i = 0; i < GetCount(); ++i) {
    if (m_panes[i].nID == ID_SEPARATOR) continue;
    state.m_nIndex = static_cast<UINT>(i);
    state.m_nID = m_panes[i].nID;
    // A pane without an update handler keeps its state.
    state.DoUpdate(pTarget, FALSE);
    if (i >= GetCount()) break;
  }
}

// ---- The window's text: pane 0 ------------------------------------------------------
LRESULT CStatusBar::OnSetText(WPARAM, LPARAM lParam) {
  // The text is kept in pane 0 and not by the default window procedure, so a bar without panes has
  // nowhere to put it and reports failure.
  if (GetCount() == 0) return FALSE;
  SetPaneText(0, reinterpret_cast<LPCSTR>(lParam));
  return TRUE;
}

LRESULT CStatusBar::OnGetText(WPARAM wParam, LPARAM lParam) {
  LPSTR buffer = reinterpret_cast<LPSTR>(lParam);
  int size = static_cast<int>(wParam);
  if (!buffer || size <= 0) return 0;
  CString text = GetPaneText(0);
  // The size includes the closing zero: a buffer of 5 receives "Read" from "Ready", and the result
  // is 4.
  lstrcpyn(buffer, text, size);
  return lstrlen(buffer);
}

// Counted without the closing zero, so a caller needs a buffer one larger to get the whole text; a
// bar without panes gives 0.
LRESULT CStatusBar::OnGetTextLength(WPARAM, LPARAM) { return GetPaneText(0).GetLength(); }
