// CSplitterWnd (static): a grid of panes made by run-time class, laid out
// from the sizes asked for each row and column with bars between them; a
// bar dragged with the mouse shows a tracker while it moves and gives the
// row or column before it the new size when the button comes up.
#include <algorithm>

#include "afx/afxext.h"
#include "afx_internal.h"

// Lays out a fixed grid of child windows and lets the user move the bars between them.
// CreateStatic sets the grid and makes the window, CreateView fills one cell at a time, and
// RecalcLayout turns the ideal sizes in m_rows and m_cols into current sizes and moves the panes.
// Panes are not stored but found by their child id. Painting, hit testing and dragging all work
// from the current sizes of the last layout. A drag changes nothing but the tracker until
// EndTracking writes the new ideal size and lays out again.
IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
ON_WM_PAINT()
ON_WM_SIZE()
ON_WM_SETCURSOR()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_MESSAGE(WM_CANCELMODE, OnCancelMode)
END_MESSAGE_MAP()

namespace {

// IsChildPane splits a pane's id into id / 16 and id % 16, so a column above 15 would be read as
// part of the next row.
constexpr int kMaxPanes = 16;

// Sizes of one direction: each row (column) but the last takes the size
// asked for as far as there is room, one below its minimum is not shown
// (size 0), the last takes what is left.
void LayoutRowCol(std::vector<CRowColInfo>& info, int nSize, int nSplitter) {
  const int n = static_cast<int>(info.size());
  for (int i = 0; i < n; ++i) {
    CRowColInfo& c = info[i];
    if (nSize <= 0) {
      c.nCurSize = 0;
      continue;
    }
    if (i == n - 1) {
      // When the rest is smaller than the last one's minimum it gets 0, and OnPaint fills the room
      // left over.
      c.nCurSize = nSize < c.nMinSize ? 0 : nSize;
      continue;
    }
    // With 200 to share, bars of 4 and ideals of 80 and 150 before the last row: the first gets 80
    // and leaves 116, the second is cut to 116 and leaves -4, and the last gets 0.
    int size = std::min(std::max(c.nIdealSize, 0), nSize);
    if (size < c.nMinSize) size = 0;
    c.nCurSize = size;
    // The bar's width is taken off even after a row of size 0, because StartOf counts that bar
    // too; the two must agree.
    nSize -= size + nSplitter;
  }
}

// Where row (column) i starts.
int StartOf(const std::vector<CRowColInfo>& info, int i, int nSplitter) {
  int pos = 0;
  for (int k = 0; k < i; ++k) pos += info[k].nCurSize + nSplitter;
  return pos;
}

}  // namespace

CSplitterWnd::CSplitterWnd() = default;

BOOL CSplitterWnd::CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle, UINT nID) {
  // A second call on a live window is refused, since it would resize the vectors under existing
  // panes.
  if (!pParentWnd || m_hWnd || nRows < 1 || nCols < 1 || nRows > kMaxPanes || nCols > kMaxPanes) return FALSE;
  m_nRows = nRows;
  m_nCols = nCols;
  // With an ideal size of 0 each row but the last stays closed until CreateView or SetRowInfo
  // gives it one. Both vectors are filled before the window is made, because a WM_SIZE during
  // creation leads to RecalcLayout, which indexes them by m_nRows and m_nCols.
  m_rows.assign(static_cast<size_t>(nRows), CRowColInfo{0, 0, 0});
  m_cols.assign(static_cast<size_t>(nCols), CRowColInfo{0, 0, 0});
  LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(0, IDC_ARROW), 0);
  if (!cls) return FALSE;
  RECT rc;
  ::GetClientRect(pParentWnd->m_hWnd, &rc);
  return CWnd::Create(cls, nullptr, dwStyle | WS_CHILD, rc, pParentWnd, nID);
}

BOOL CSplitterWnd::CreateView(int row, int col, const CRuntimeClass* pViewClass, SIZE sizeInit,
                              CCreateContext* pContext) {
  if (!m_hWnd || row < 0 || row >= m_nRows || col < 0 || col >= m_nCols || !pViewClass) return FALSE;
  if (GetPane(row, col)) return FALSE;  // made once
  // The size belongs to the whole row and column, not to the cell: the view created last in a row
  // decides its height.
  m_rows[row].nIdealSize = sizeInit.cy;
  m_cols[col].nIdealSize = sizeInit.cx;
  CObject* object = pViewClass->CreateObject();
  CWnd* pWnd = dynamic_cast<CWnd*>(object);
  // Null both when the class cannot create objects and when what it made is not a window; deleting
  // null does nothing.
  if (!pWnd) {
    delete object;
    return FALSE;
  }
  CCreateContext context;
  // A copy, so that setting the view class does not change the caller's context.
  if (pContext) context = *pContext;
  context.m_pNewViewClass = pViewClass;
  // A view whose window fails has deleted itself.
  if (!pWnd->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, sizeInit.cx, sizeInit.cy), this,
                    static_cast<UINT>(IdFromRowCol(row, col)), &context))
    return FALSE;
  RecalcLayout();
  return TRUE;
}

void CSplitterWnd::GetRowInfo(int row, int& cyCur, int& cyMin) const {
  if (row < 0 || row >= m_nRows) {
    cyCur = cyMin = 0;
    return;
  }
  // The size is the one from the last layout, not the ideal one, so a row that is closed for lack
  // of room reports 0.
  cyCur = m_rows[row].nCurSize;
  cyMin = m_rows[row].nMinSize;
}

void CSplitterWnd::SetRowInfo(int row, int cyIdeal, int cyMin) {
  if (row < 0 || row >= m_nRows) return;
  // Only stored here: nothing moves until the next RecalcLayout. A negative ideal size is kept and
  // counted as 0 by the layout.
  m_rows[row].nIdealSize = cyIdeal;
  m_rows[row].nMinSize = std::max(0, cyMin);
}

void CSplitterWnd::GetColumnInfo(int col, int& cxCur, int& cxMin) const {
  if (col < 0 || col >= m_nCols) {
    cxCur = cxMin = 0;
    return;
  }
  cxCur = m_cols[col].nCurSize;
  cxMin = m_cols[col].nMinSize;
}

void CSplitterWnd::SetColumnInfo(int col, int cxIdeal, int cxMin) {
  if (col < 0 || col >= m_nCols) return;
  // As with rows, the caller has to call RecalcLayout to see the change.
  m_cols[col].nIdealSize = cxIdeal;
  m_cols[col].nMinSize = std::max(0, cxMin);
}

CWnd* CSplitterWnd::GetPane(int row, int col) const {
  // CreateView relies on a null result for a cell not yet filled.
  if (!m_hWnd || row < 0 || row >= m_nRows || col < 0 || col >= m_nCols) return nullptr;
  return CWnd::FromHandlePermanent(AfxGetDlgItem(m_hWnd, IdFromRowCol(row, col)));
}

BOOL CSplitterWnd::IsChildPane(CWnd* pWnd, int& row, int& col) const {
  // Only a direct child counts; a control inside a pane is refused. The row and column are written
  // on success alone.
  if (!pWnd || !pWnd->m_hWnd || ::GetParent(pWnd->m_hWnd) != m_hWnd) return FALSE;
  // The reverse of IdFromRowCol: an offset of 18 from the first pane id is row 1, column 2. A
  // child with a lower id gives a negative offset and is no pane.
  int id = static_cast<WORD>(::GetWindowWord(pWnd->m_hWnd, GWW_ID)) - AFX_IDW_PANE_FIRST;
  if (id < 0 || id / 16 >= m_nRows || id % 16 >= m_nCols) return FALSE;
  row = id / 16;
  col = id % 16;
  return TRUE;
}

void CSplitterWnd::RecalcLayout() {
  if (!m_hWnd) return;
  RECT rc;
  ::GetClientRect(m_hWnd, &rc);
  LayoutRowCol(m_rows, rc.bottom - rc.top, m_cySplitter);
  LayoutRowCol(m_cols, rc.right - rc.left, m_cxSplitter);
  for (int r = 0; r < m_nRows; ++r) {
    for (int c = 0; c < m_nCols; ++c) {
      HWND pane = AfxGetDlgItem(m_hWnd, IdFromRowCol(r, c));
      // A cell may still be empty while the views are being created one by one.
      if (!pane) continue;
      int cx = m_cols[c].nCurSize, cy = m_rows[r].nCurSize;
      ::MoveWindow(pane, StartOf(m_cols, c, m_cxSplitter), StartOf(m_rows, r, m_cySplitter), cx, cy, TRUE);
      // A pane with no room is not shown until it has some again.
      bool visible = (::GetWindowLong(pane, GWL_STYLE) & WS_VISIBLE) != 0;
      // The style bit is the pane's own, so the test also holds while a parent window is hidden.
      // ShowWindow is called only on a change, and SW_SHOWNA shows the pane without activating it.
      if (visible != (cx > 0 && cy > 0)) ::ShowWindow(pane, cx > 0 && cy > 0 ? SW_SHOWNA : SW_HIDE);
    }
  }
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CSplitterWnd::SetActivePane(int row, int col, CWnd* pWnd) {
  // A window passed in wins over the row and column, which are then not looked at.
  CWnd* pane = pWnd ? pWnd : GetPane(row, col);
  if (!pane) return;
  CFrameWnd* frame = GetParentFrame();
  CView* view = dynamic_cast<CView*>(pane);
  // A view goes through the frame so that the frame's active view follows, which GetActivePane
  // asks first; any other window just takes the focus.
  if (frame && view)
    frame->SetActiveView(view);
  else
    ::SetFocus(pane->m_hWnd);
}

CWnd* CSplitterWnd::GetActivePane(int* pRow, int* pCol) {
  CWnd* pane = nullptr;
  if (CFrameWnd* frame = GetParentFrame()) pane = frame->GetActiveView();
  int row = 0, col = 0;
  // The frame's active view may lie outside this splitter, or there may be none; then the window
  // with the focus is tried, and it too must be a pane itself.
  if (!IsChildPane(pane, row, col)) {
    pane = CWnd::FromHandlePermanent(::GetFocus());
    if (!IsChildPane(pane, row, col)) pane = nullptr;
  }
  if (pRow) *pRow = pane ? row : -1;
  if (pCol) *pCol = pane ? col : -1;
  return pane;
}

void CSplitterWnd::OnSize(UINT nType, int, int) {
  // Laying out for a minimized window would find no room, set the sizes to 0 and hide the panes.
  if (nType != SIZE_MINIMIZED) RecalcLayout();
}

// ---- Drawing the bars ------------------------------------------------------------------
// Each bar: the button face with a white line on its upper (left) side
// and a grey one on its lower (right) side. The panes draw themselves; the
// room of a pane too small to be shown is the face as well.
void CSplitterWnd::OnPaint() {
  CPaintDC dc(this);
  RECT rc;
  ::GetClientRect(m_hWnd, &rc);
  auto fill = [&](int x, int y, int cx, int cy, int color) {
    if (cx <= 0 || cy <= 0) return;
    CRect r(x, y, x + cx, y + cy);
    ::FillRect(dc.m_hDC, &r, ::GetSysColorBrush(color));
  };
  for (int r = 0; r < m_nRows; ++r) {
    for (int c = 0; c < m_nCols; ++c) {
      HWND pane = AfxGetDlgItem(m_hWnd, IdFromRowCol(r, c));
      if (pane && (::GetWindowLong(pane, GWL_STYLE) & WS_VISIBLE)) continue;
      int x = StartOf(m_cols, c, m_cxSplitter), y = StartOf(m_rows, r, m_cySplitter);
      // The last column's current size can be 0 although room is left, so its fill runs to the
      // window's edge instead.
      int cx = c + 1 == m_nCols ? rc.right - x : m_cols[c].nCurSize;
      int cy = r + 1 == m_nRows ? rc.bottom - y : m_rows[r].nCurSize;
      fill(x, y, cx, cy, COLOR_BTNFACE);
    }
  }
  for (int r = 0; r + 1 < m_nRows; ++r) {
    int y = StartOf(m_rows, r, m_cySplitter) + m_rows[r].nCurSize;
    fill(0, y, rc.right, m_cySplitter, COLOR_BTNFACE);
    fill(0, y, rc.right, 1, COLOR_BTNHIGHLIGHT);
    fill(0, y + m_cySplitter - 1, rc.right, 1, COLOR_BTNSHADOW);
  }
  // Drawn after the row bars, so a column bar runs unbroken through each crossing.
  for (int c = 0; c + 1 < m_nCols; ++c) {
    int x = StartOf(m_cols, c, m_cxSplitter) + m_cols[c].nCurSize;
    fill(x, 0, m_cxSplitter, rc.bottom, COLOR_BTNFACE);
    fill(x, 0, 1, rc.bottom, COLOR_BTNHIGHLIGHT);
    fill(x + m_cxSplitter - 1, 0, 1, rc.bottom, COLOR_BTNSHADOW);
  }
}

// ---- Dragging a bar --------------------------------------------------------------------
BOOL CSplitterWnd::HitBar(CPoint point, BOOL* pRowBar, int* pIndex) const {
  // Row bars are tried first, so a point on a crossing drags the row. A first row of 80 with a bar
  // of 4 is hit from y = 80 to 83. On a miss the outputs are left untouched.
  for (int r = 0; r + 1 < m_nRows; ++r) {
    int y = StartOf(m_rows, r, m_cySplitter) + m_rows[r].nCurSize;
    if (point.y >= y && point.y < y + m_cySplitter) {
      *pRowBar = TRUE;
      *pIndex = r;
      return TRUE;
    }
  }
  for (int c = 0; c + 1 < m_nCols; ++c) {
    int x = StartOf(m_cols, c, m_cxSplitter) + m_cols[c].nCurSize;
    if (point.x >= x && point.x < x + m_cxSplitter) {
      *pRowBar = FALSE;
      *pIndex = c;
      return TRUE;
    }
  }
  return FALSE;
}

BOOL CSplitterWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  // WM_SETCURSOR also comes up from child windows; those calls go to the base class so that a pane
  // keeps its own cursor.
  if (pWnd == this && nHitTest == HTCLIENT) {
    POINT p;
    ::GetCursorPos(&p);
    ::ScreenToClient(m_hWnd, &p);
    BOOL rowBar = FALSE;
    int index = 0;
    if (m_bTracking || HitBar(CPoint(p), &rowBar, &index)) {
      // HitBar is not called during a drag, so the direction comes from the drag's own state.
      if (m_bTracking) rowBar = m_bTrackRow;
      ::SetCursor(::LoadCursor(0, rowBar ? IDC_SIZENS : IDC_SIZEWE));
      return TRUE;
    }
  }
  return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

// The tracker: the bar's place inverted with a grey pattern, drawn over
// the panes; a second call takes it away.
void CSplitterWnd::DrawTracker() {
  // PATINVERT undoes itself only over the same pixels, so m_nTrackPos and m_bTrackRow must not
  // change between the call that shows the tracker and the one that removes it.
  RECT rc;
  ::GetClientRect(m_hWnd, &rc);
  HDC hdc = ::GetDC(m_hWnd);
  if (!hdc) return;
  HGDIOBJ old = ::SelectObject(hdc, ::GetStockObject(GRAY_BRUSH));
  if (m_bTrackRow)
    ::PatBlt(hdc, 0, m_nTrackPos, rc.right, m_cySplitter, PATINVERT);
  else
    ::PatBlt(hdc, m_nTrackPos, 0, m_cxSplitter, rc.bottom, PATINVERT);
  ::SelectObject(hdc, old);
  ::ReleaseDC(m_hWnd, hdc);
  m_bTrackerShown = !m_bTrackerShown;
}

void CSplitterWnd::OnLButtonDown(UINT, CPoint point) {
  if (m_bTracking) return;
  BOOL rowBar = FALSE;
  int index = 0;
  if (!HitBar(point, &rowBar, &index)) return;
  m_bTracking = TRUE;
  m_bTrackRow = rowBar;
  m_nTrackIndex = index;
  const std::vector<CRowColInfo>& info = rowBar ? m_rows : m_cols;
  m_nTrackPos = StartOf(info, index, rowBar ? m_cySplitter : m_cxSplitter) + info[index].nCurSize;
  // Keeps the bar from jumping to the pointer: a bar at 80 gripped at 82 has an offset of 2, and
  // moving to 100 puts it at 98.
  m_nTrackOffset = (rowBar ? point.y : point.x) - m_nTrackPos;
  ::SetCapture(m_hWnd);
  ::UpdateWindow(m_hWnd);
  // Pending painting has to be finished before this: a repaint over the tracker would make the
  // next inversion draw a bar instead of removing one.
  DrawTracker();
}

void CSplitterWnd::OnMouseMove(UINT, CPoint point) {
  if (!m_bTracking) return;
  RECT rc;
  ::GetClientRect(m_hWnd, &rc);
  const std::vector<CRowColInfo>& info = m_bTrackRow ? m_rows : m_cols;
  const int splitter = m_bTrackRow ? m_cySplitter : m_cxSplitter;
  // The bar stays between the start of its row and the window's far edge.
  int lowest = StartOf(info, m_nTrackIndex, splitter);
  int highest = (m_bTrackRow ? rc.bottom : rc.right) - splitter;
  // When the window is too small, the row may start beyond the highest place. The inner max keeps
  // the clamp's bounds in order, which std::clamp requires, and the bar then stays at the row's
  // start.
  int pos = std::clamp((m_bTrackRow ? point.y : point.x) - m_nTrackOffset, lowest, std::max(lowest, highest));
  if (pos == m_nTrackPos) return;
  // The old tracker is removed before the position changes, while it can still be inverted in
  // place.
  if (m_bTrackerShown) DrawTracker();
  m_nTrackPos = pos;
  DrawTracker();
}

void CSplitterWnd::OnLButtonUp(UINT, CPoint) {
  if (m_bTracking) EndTracking(TRUE);
}

LRESULT CSplitterWnd::OnCancelMode(WPARAM, LPARAM) {
  // A cancelled drag leaves the ideal sizes as they were.
  if (m_bTracking) EndTracking(FALSE);
  return 0;
}

void CSplitterWnd::EndTracking(BOOL bAccept) {
  if (m_bTrackerShown) DrawTracker();
  // Cleared before the capture is released, so that a message caused by the release finds the drag
  // over.
  m_bTracking = FALSE;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  if (!bAccept) return;
  std::vector<CRowColInfo>& info = m_bTrackRow ? m_rows : m_cols;
  const int splitter = m_bTrackRow ? m_cySplitter : m_cxSplitter;
  // A row starting at 84 whose bar is dropped at 134 gets an ideal size of 50. The rows after it
  // keep their ideal sizes and the last takes up the difference. A result below the row's minimum
  // closes the row in the layout that follows.
  info[m_nTrackIndex].nIdealSize = m_nTrackPos - StartOf(info, m_nTrackIndex, splitter);
  RecalcLayout();
}
