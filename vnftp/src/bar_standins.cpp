/*
 * Implements three child windows with plain GDI calls: a tool bar, a status bar and a one-column
 * splitter of one or two rows. WM_IDLEUPDATECMDUI drives both bars: each item goes to the parent
 * window as a CBarCmdUI, the answer is stored in the item, and the bar is invalidated when
 * something has changed. Painting then reads only that stored state. Button clicks and the
 * commands of child controls travel the other way, as WM_COMMAND to the parent. The splitter keeps
 * a wanted height for its upper row, and RecalcLayout turns it into view positions whenever the
 * window is resized.
 */
#include "bar_standins.h"

#include <cstring>

#include "afx/afxres.h"

namespace {

constexpr int kButtonWidth = 23;
constexpr int kButtonHeight = 22;
constexpr int kImageWidth = 16;
constexpr int kImageHeight = 15;

// Draws a one-pixel edge, light at left and top when raised and dark there when sunken. LineTo
// leaves out its end point, so the second pen starts on the top right corner and stops beside the
// bottom left pixel already drawn. The old pen goes back before the two are deleted, because a
// selected pen must not be deleted.
void Frame3D(HDC dc, RECT r, bool raised) {
  HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
  HPEN dark = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
  HGDIOBJ old = SelectObject(dc, raised ? light : dark);
  MoveTo(dc, r.left, r.bottom - 1);
  LineTo(dc, r.left, r.top);
  LineTo(dc, r.right - 1, r.top);
  SelectObject(dc, raised ? dark : light);
  LineTo(dc, r.right - 1, r.bottom - 1);
  LineTo(dc, r.left, r.bottom - 1);
  SelectObject(dc, old);
  DeleteObject(light);
  DeleteObject(dark);
}

// One button's or pane's update-UI request.
class CBarCmdUI : public CCmdUI {
 public:
  // These defaults are what an item gets when its handler says nothing: enabled, unchecked, no
  // text of its own.
  BOOL enabled = TRUE;
  int checked = 0;
  bool text_set = false;
  std::string text;
  void Enable(BOOL bOn) override {
    // The base class still sees the call, so its own handling of the enabled state is kept.
    CCmdUI::Enable(bOn);
    enabled = bOn;
  }
  void SetCheck(int nCheck) override { checked = nCheck; }
  void SetRadio(BOOL bOn) override { checked = bOn ? 1 : 0; }
  void SetText(LPCSTR lpszText) override {
    // Recorded apart from the text, so that a handler setting an empty string differs from one
    // setting none.
    text_set = true;
    text = lpszText ? lpszText : "";
  }
};

// Handlers are looked for from the parent, or from the bar itself when it has none.
CCmdTarget* UpdateTarget(CWnd* bar) {
  CWnd* parent = bar->GetParent();
  return parent ? static_cast<CCmdTarget*>(parent) : static_cast<CCmdTarget*>(bar);
}

}  // namespace

// ---- Tool bar ------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CToolBarStandIn, CWnd)
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdate)
END_MESSAGE_MAP()

CToolBarStandIn::~CToolBarStandIn() {
  if (m_hBitmap) DeleteObject(m_hBitmap);
}

BOOL CToolBarStandIn::Create(CWnd* pParentWnd, UINT nID) {
  // A system colour index plus one stands for a brush in a window class, so Windows erases the
  // background in button face.
  LPCSTR cls = AfxRegisterWndClass(0, LoadCursor(0, IDC_ARROW), HBRUSH(COLOR_BTNFACE + 1));
  return CWnd::Create(cls, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), pParentWnd, nID);
}

BOOL CToolBarStandIn::LoadBitmap(UINT nIDBitmap) {
  // The bar owns its bitmap and frees the old one before loading. After a failed load the handle
  // is 0, and OnPaint draws the buttons without images.
  if (m_hBitmap) DeleteObject(m_hBitmap);
  m_hBitmap = ::LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(nIDBitmap));
  return m_hBitmap != 0;
}

// Replaces the whole row. Separators take no image, so the ids {A, ID_SEPARATOR, B} get images 0,
// -1 and 1, with widths 23, 8 and 23.
BOOL CToolBarStandIn::SetButtons(const UINT* lpIDArray, int nIDCount) {
  m_buttons.clear();
  int image = 0;
  for (int i = 0; i < nIDCount; ++i) {
    if (lpIDArray[i] == ID_SEPARATOR)
      m_buttons.push_back({0, TBBS_SEPARATOR, 8, -1});
    else
      m_buttons.push_back({lpIDArray[i], TBBS_BUTTON, kButtonWidth, image++});
  }
  return TRUE;
}

// Changes one existing item and ignores an index out of range. The item's enabled and checked
// states stay until the next idle update.
void CToolBarStandIn::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage) {
  if (nIndex < 0 || nIndex >= GetCount()) return;
  Button& b = m_buttons[size_t(nIndex)];
  b.id = nID;
  b.style = nStyle;
  if (nStyle & TBBS_SEPARATOR) {
    b.width = iImage;  // a separator's "image" is its width
    b.image = -1;
  } else {
    b.width = kButtonWidth;
    b.image = iImage;
  }
  if (m_hWnd) Invalidate();
}

// Adds up the widths before the item, from a left margin of 4. After a button (23) and a separator
// (8), item 2 runs from 35 to 58. An index at or past the count gives an empty rectangle behind
// the last item.
void CToolBarStandIn::GetItemRect(int nIndex, LPRECT lpRect) const {
  int x = 4;
  for (int i = 0; i < nIndex && i < GetCount(); ++i) x += m_buttons[size_t(i)].width;
  int width = nIndex < GetCount() ? m_buttons[size_t(nIndex)].width : 0;
  int top = (m_nHeight - kButtonHeight) / 2;
  *lpRect = RECT{short(x), short(top), short(x + width), short(top + kButtonHeight)};
}

void CToolBarStandIn::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(m_hWnd, &ps);
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  HPEN dark = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
  HGDIOBJ old = SelectObject(dc, dark);
  MoveTo(dc, 0, client.bottom - 1);
  LineTo(dc, client.right, client.bottom - 1);
  SelectObject(dc, old);
  DeleteObject(dark);
  // Without a bitmap there is no memory DC, and the image step below is skipped.
  HDC mem = m_hBitmap ? CreateCompatibleDC(dc) : 0;
  HGDIOBJ oldBitmap = mem ? SelectObject(mem, m_hBitmap) : 0;
  for (int i = 0; i < GetCount(); ++i) {
    const Button& b = m_buttons[size_t(i)];
    if (b.style & TBBS_SEPARATOR) continue;
    RECT r;
    GetItemRect(i, &r);
    // The black frame takes the outermost pixel, and the face and the 3D edge lie inside it.
    RECT inner{short(r.left + 1), short(r.top + 1), short(r.right - 1), short(r.bottom - 1)};
    HBRUSH face = CreateSolidBrush(b.checked ? RGB(224, 224, 224) : GetSysColor(COLOR_BTNFACE));
    FillRect(dc, &inner, face);
    DeleteObject(face);
    HBRUSH black = HBRUSH(GetStockObject(BLACK_BRUSH));
    FrameRect(dc, &r, black);
    Frame3D(dc, inner, !b.checked);
    if (mem && b.image >= 0) {
      // Centred in the button: (23 - 16) / 2 and (22 - 15) / 2 both give 3. A checked button's
      // image moves one pixel right and down, to look pressed with its sunken edge.
      int x = r.left + (kButtonWidth - kImageWidth) / 2 + (b.checked ? 1 : 0);
      int y = r.top + (kButtonHeight - kImageHeight) / 2 + (b.checked ? 1 : 0);
      // A disabled button shows its face greyed: the image's dark pixels as shadow.
      BitBlt(dc, x, y, kImageWidth, kImageHeight, mem, b.image * kImageWidth, 0, b.enabled ? SRCCOPY : SRCPAINT);
    }
  }
  if (mem) {
    // The bar's bitmap must be out of the memory DC before that is deleted, since it is used again
    // at the next paint.
    SelectObject(mem, oldBitmap);
    DeleteDC(mem);
  }
  EndPaint(m_hWnd, &ps);
}

void CToolBarStandIn::OnLButtonDown(UINT, CPoint point) {
  for (int i = 0; i < GetCount(); ++i) {
    const Button& b = m_buttons[size_t(i)];
    if (b.style & TBBS_SEPARATOR) continue;
    RECT r;
    GetItemRect(i, &r);
    // Right and bottom edges are excluded, so a point between two touching buttons belongs to one
    // of them.
    if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom) {
      // The command is posted on the press, so its handler runs after this one has returned. A
      // click on a disabled button ends here without effect.
      if (b.enabled && GetParent()) GetParent()->PostMessage(WM_COMMAND, b.id, 0);
      return;
    }
  }
}

LRESULT CToolBarStandIn::OnIdleUpdate(WPARAM, LPARAM) {
  bool changed = false;
  for (int i = 0; i < GetCount(); ++i) {
    Button& b = m_buttons[size_t(i)];
    if (b.style & TBBS_SEPARATOR) continue;
    // A fresh request for each button, so a check mark lasts only as long as its handler keeps
    // setting it.
    CBarCmdUI ui;
    ui.m_nID = b.id;
    ui.m_nIndex = UINT(i);
    ui.m_nIndexMax = UINT(GetCount());
    ui.m_pOther = this;
    // TRUE asks for a button without a command handler to be disabled.
    ui.DoUpdate(UpdateTarget(this), TRUE);
    BOOL checked = ui.checked != 0;
    if (ui.enabled != b.enabled || checked != b.checked) changed = true;
    b.enabled = ui.enabled;
    b.checked = checked;
  }
  // Repainting only on a change keeps the bar from flickering at idle time. No erase is needed, as
  // OnPaint fills each button's face.
  if (changed) Invalidate(FALSE);
  return 0;
}

// The combos of the bar report to the frame, as the bar's own buttons do.
BOOL CToolBarStandIn::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The parent gets the message first, then the result is TRUE whatever it answered, so the
  // command counts as handled.
  if (GetParent()) return BOOL(GetParent()->SendMessage(WM_COMMAND, wParam, lParam) || TRUE);
  return FALSE;
}

LRESULT CToolBarStandIn::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Owner-drawn children (the drive combo) are drawn by the frame.
  if ((message == WM_DRAWITEM || message == WM_MEASUREITEM || message == WM_CTLCOLOR) && GetParent())
    return GetParent()->SendMessage(message, wParam, lParam);
  return CWnd::WindowProc(message, wParam, lParam);
}

// ---- Status bar ----------------------------------------------------------------

BEGIN_MESSAGE_MAP(CStatusBarStandIn, CWnd)
ON_WM_PAINT()
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdate)
END_MESSAGE_MAP()

BOOL CStatusBarStandIn::Create(CWnd* pParentWnd, UINT nID) {
  LPCSTR cls = AfxRegisterWndClass(0, LoadCursor(0, IDC_ARROW), HBRUSH(COLOR_BTNFACE + 1));
  return CWnd::Create(cls, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), pParentWnd, nID);
}

// Sizes each pane to its resource string plus 10 pixels, measured in the DC's default font, which
// OnPaint also draws with. The text itself stays empty until it is set or an idle update fills it.
// Separators keep width 0.
BOOL CStatusBarStandIn::SetIndicators(const UINT* lpIDArray, int nIDCount) {
  m_panes.clear();
  HDC dc = ::GetDC(m_hWnd);
  for (int i = 0; i < nIDCount; ++i) {
    Pane pane{lpIDArray[i], "", 0};
    if (lpIDArray[i] != ID_SEPARATOR) {
      char text[64] = "";
      AfxLoadString(lpIDArray[i], text, sizeof text);
      DWORD extent = GetTextExtent(dc, text, int(std::strlen(text)));
      pane.width = LOWORD(extent) + 10;
    }
    m_panes.push_back(pane);
  }
  ::ReleaseDC(m_hWnd, dc);
  return TRUE;
}

void CStatusBarStandIn::SetPaneText(int nIndex, LPCSTR lpszText, BOOL bUpdate) {
  if (nIndex < 0 || nIndex >= int(m_panes.size())) return;
  std::string text = lpszText ? lpszText : "";
  // Unchanged text returns before the repaint, so the idle update can set every pane each time at
  // no cost.
  if (m_panes[size_t(nIndex)].text == text) return;
  m_panes[size_t(nIndex)].text = text;
  if (bUpdate && m_hWnd) Invalidate();
}

std::string CStatusBarStandIn::GetPaneText(int nIndex) const {
  if (nIndex < 0 || nIndex >= int(m_panes.size())) return "";
  return m_panes[size_t(nIndex)].text;
}

void CStatusBarStandIn::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(m_hWnd, &ps);
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  SetBkMode(dc, TRANSPARENT);
  int right = client.right - 2;
  std::vector<RECT> boxes(m_panes.size());
  // Fixed panes are placed from the right edge with gaps of 4, and pane 0 takes what is left. In a
  // client width of 400 with widths 30 and 40 for panes 1 and 2, pane 2 spans 358 to 398, pane 1
  // 324 to 354 and pane 0 2 to 320.
  for (size_t i = m_panes.size(); i-- > 1;) {
    boxes[i] = RECT{short(right - m_panes[i].width), 3, short(right), short(client.bottom - 2)};
    right -= m_panes[i].width + 4;
  }
  if (!m_panes.empty()) boxes[0] = RECT{2, 3, short(right), short(client.bottom - 2)};
  for (size_t i = 0; i < m_panes.size(); ++i) {
    Frame3D(dc, boxes[i], false);
    RECT text = boxes[i];
    text.left += 3;
    text.top += 1;
    DrawText(dc, m_panes[i].text.c_str(), -1, &text, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
  }
  EndPaint(m_hWnd, &ps);
}

LRESULT CStatusBarStandIn::OnIdleUpdate(WPARAM, LPARAM) {
  // Pane 0 is left out: it holds the message text, which arrives through SetPaneText or
  // WM_SETTEXT.
  for (size_t i = 1; i < m_panes.size(); ++i) {
    CBarCmdUI ui;
    ui.m_nID = m_panes[i].id;
    ui.m_nIndex = UINT(i);
    ui.m_nIndexMax = UINT(m_panes.size());
    ui.m_pOther = this;
    // A pane nobody handles keeps its present text. For the others, disabled means blank, a text
    // set by the handler is shown as given, and plain enabled shows the pane's resource string.
    if (!ui.DoUpdate(UpdateTarget(this), FALSE)) continue;
    if (!ui.enabled) {
      SetPaneText(int(i), "");
    } else if (ui.text_set) {
      SetPaneText(int(i), ui.text.c_str());
    } else {
      char text[64] = "";
      AfxLoadString(m_panes[i].id, text, sizeof text);
      SetPaneText(int(i), text);
    }
  }
  return 0;
}

LRESULT CStatusBarStandIn::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The window text is the message pane's.
  if (message == WM_SETTEXT) {
    SetPaneText(0, reinterpret_cast<LPCSTR>(lParam));
    return TRUE;
  }
  if (message == WM_GETTEXT) {
    std::string text = GetPaneText(0);
    LPSTR out = reinterpret_cast<LPSTR>(lParam);
    // Checked before the subtraction below, where a size of 0 would wrap round to a huge count.
    if (!out || wParam == 0) return 0;
    // One byte is kept for the NUL: "Ready" read into 5 bytes gives "Read" and returns 4.
    size_t n = text.size() < size_t(wParam - 1) ? text.size() : size_t(wParam - 1);
    std::memcpy(out, text.data(), n);
    out[n] = 0;
    return LRESULT(n);
  }
  if (message == WM_GETTEXTLENGTH) return LRESULT(GetPaneText(0).size());
  return CWnd::WindowProc(message, wParam, lParam);
}

// ---- Splitter --------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CSplitterStandIn, CWnd)
ON_WM_SIZE()
ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CSplitterStandIn::CreateStatic(CWnd* pParentWnd, int nRows, int, DWORD dwStyle, UINT nID) {
  // Held to 1 or 2 rows, as there are two pane slots. The column count is ignored.
  m_nRows = nRows < 1 ? 1 : (nRows > 2 ? 2 : nRows);
  LPCSTR cls = AfxRegisterWndClass(0, LoadCursor(0, IDC_ARROW), HBRUSH(COLOR_BTNFACE + 1));
  return CWnd::Create(cls, "", dwStyle | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), pParentWnd, nID);
}

BOOL CSplitterStandIn::CreateView(int row, int, const CRuntimeClass* pViewClass, SIZE sizeInit,
                                  CCreateContext* pContext) {
  if (row < 0 || row >= m_nRows || !pViewClass) return FALSE;
  CObject* object = pViewClass->CreateObject();
  CWnd* view = dynamic_cast<CWnd*>(object);
  // Reached when creation gave nothing or an object that is no window. Deleting a null pointer
  // does nothing, so both cases share this path.
  if (!view) {
    delete object;
    return FALSE;
  }
  // Row 0 gets 0xE900 and row 1 0xE910.
  UINT id = 0xE900 + UINT(row) * 16;
  if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, sizeInit.cx, sizeInit.cy), this,
                    id, pContext))
    return FALSE;
  m_panes[row] = view;
  // Only the upper row's height is remembered, because the lower row takes the rest.
  if (row == 0 && sizeInit.cy > 0) m_cyIdeal[0] = sizeInit.cy;
  return TRUE;
}

CWnd* CSplitterStandIn::GetPane(int row, int) const { return row >= 0 && row < 2 ? m_panes[row] : nullptr; }

// The height is measured on the view's window, borders included, and is 0 while the row has no
// view.
void CSplitterStandIn::GetRowInfo(int row, int& cyCur, int& cyMin) const {
  cyCur = 0;
  cyMin = row >= 0 && row < 2 ? m_cyMin[row] : 0;
  if (row >= 0 && row < 2 && m_panes[row] && m_panes[row]->m_hWnd) {
    RECT r;
    m_panes[row]->GetWindowRect(&r);
    cyCur = r.bottom - r.top;
  }
}

// Only stores the values; they show after the next RecalcLayout, which reads those of row 0.
void CSplitterStandIn::SetRowInfo(int row, int cyIdeal, int cyMin) {
  if (row < 0 || row >= 2) return;
  m_cyIdeal[row] = cyIdeal;
  m_cyMin[row] = cyMin;
}

void CSplitterStandIn::GetColumnInfo(int, int& cxCur, int& cxMin) const {
  RECT r{};
  if (m_hWnd) GetClientRect(&r);
  cxCur = r.right;
  cxMin = 0;
}

void CSplitterStandIn::RecalcLayout() {
  // Without a lower view the upper one fills the window. Otherwise the wanted height is raised to
  // its minimum, then cut to leave room for the bar, so in a short window fitting wins over the
  // minimum. With height 200 and a wanted 80, the lower view gets 120 less kBarHeight.
  if (!m_hWnd) return;
  RECT r;
  GetClientRect(&r);
  int height = r.bottom;
  if (m_nRows == 1 || !m_panes[1]) {
    if (m_panes[0]) m_panes[0]->MoveWindow(0, 0, r.right, height);
    return;
  }
  int top = m_cyIdeal[0];
  if (top < m_cyMin[0]) top = m_cyMin[0];
  if (top > height - kBarHeight) top = height - kBarHeight;
  if (top < 0) top = 0;
  if (m_panes[0]) m_panes[0]->MoveWindow(0, 0, r.right, top);
  m_panes[1]->MoveWindow(0, top + kBarHeight, r.right, height - top - kBarHeight);
}

void CSplitterStandIn::OnSize(UINT, int, int) { RecalcLayout(); }

void CSplitterStandIn::OnPaint() {
  PAINTSTRUCT ps;
  // BeginPaint has the background erased in button face, which is all the bar between the views
  // shows. It also validates the window, without which WM_PAINT would keep coming.
  BeginPaint(m_hWnd, &ps);
  EndPaint(m_hWnd, &ps);
}
