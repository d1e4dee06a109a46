// Control bars, splitters and form views. A control bar is a child of its
// frame along the frame's top or bottom edge: the frame's RecalcLayout
// stacks the visible bars and gives the view what is left. A tool bar shows
// 16x15 images of one bitmap strip as Windows 3.1 buttons and sends its
// frame the command of a button released under the mouse; a status bar
// shows text panes, the first one stretching. Both take their enabled,
// checked and text states from the frame's update handlers in the idle
// step. A static splitter lays out a grid of panes made by run-time class,
// with bars between them that the mouse drags. A form view is a view made
// of a child dialog template, with data exchange like a dialog's.
#pragma once

#include <vector>

#include "afx/afxdlg.h"
#include "afx/afxframe.h"
#include "afx/afxview.h"

// ---- Control bars ------------------------------------------------------------------
// Bar styles, given with the window styles to Create and kept by the bar.
#define CBRS_TOP 0x00002000L
#define CBRS_BOTTOM 0x00008000L
#define CBRS_ALIGN_ANY (CBRS_TOP | CBRS_BOTTOM)

class CControlBar : public CWnd {
  DECLARE_DYNAMIC(CControlBar)
 public:
  CControlBar() = default;

  DWORD GetBarStyle() const { return m_dwStyle; }
  void SetBarStyle(DWORD dwStyle) { m_dwStyle = dwStyle; }
  // The bar's size when it spans a frame of that width.
  virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
  // The update-UI pass of the bar's items, asking pTarget's routing.
  virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) = 0;
  // The bar's face; the base fills it with the button face colour and
  // draws its edge toward the view.
  virtual void DoPaint(CDC* pDC);

  // Commands and owner-draw messages of the bar's child controls that the
  // bar's own map (and the controls' own objects) leave go to the frame.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  int m_cxLeftBorder = 6;
  int m_cyTopBorder = 1;
  int m_cyBottomBorder = 1;
  DWORD m_dwStyle = 0;

  // Map handlers.
  void OnPaint();
  LRESULT OnEraseBkgnd(WPARAM wParam, LPARAM lParam);
  LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);

 protected:
  BOOL CreateBar(CWnd* pParentWnd, DWORD dwStyle, UINT nID);
  DECLARE_MESSAGE_MAP()
};

// Places the visible control bars among hWndFrame's children, top bars from
// the top and bottom bars from the bottom, and leaves in *lpRect the part
// of the client area they do not cover.
void AfxLayoutControlBars(HWND hWndFrame, LPRECT lpRect);

// ---- Tool bar ---------------------------------------------------------------------
#define TBBS_BUTTON 0x0000
#define TBBS_SEPARATOR 0x0001  // its image index is its width
#define TBBS_CHECKBOX 0x0002   // a click flips its checked state
// States, set by the update handlers and the mouse.
#define TBBS_CHECKED 0x0100
#define TBBS_INDETERMINATE 0x0200
#define TBBS_DISABLED 0x0400
#define TBBS_PRESSED 0x0800

struct AFX_TBBUTTON {
  UINT nID;
  UINT nStyle;
  int iImage;
};

class CToolBar : public CControlBar {
  DECLARE_DYNAMIC(CToolBar)
 public:
  CToolBar();
  ~CToolBar() override;

  BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = AFX_IDW_TOOLBAR);
  // Button and image sizes (24x22 and 16x15 unless set); the bar's height
  // follows the button's.
  void SetSizes(SIZE sizeButton, SIZE sizeImage);
  // The bar's height; the buttons stay centred in it.
  void SetHeight(int cyHeight);
  // The strip of button images, from the resource handle's module.
  BOOL LoadBitmap(LPCSTR lpszResourceName);
  BOOL LoadBitmap(UINT nIDResource) { return LoadBitmap(MAKEINTRESOURCE(nIDResource)); }
  // One button per id, ID_SEPARATOR giving a gap; the buttons take the
  // strip's images in order.
  BOOL SetButtons(const UINT* lpIDArray, int nIDCount);

  int GetCount() const { return static_cast<int>(m_buttons.size()); }
  int CommandToIndex(UINT nIDFind) const;  // -1 when no button has the id
  UINT GetItemID(int nIndex) const;        // ID_SEPARATOR for a gap or a bad index
  void GetItemRect(int nIndex, LPRECT lpRect) const;
  UINT GetButtonStyle(int nIndex) const;
  void SetButtonStyle(int nIndex, UINT nStyle);
  void GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const;
  void SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage);
  // The button under a point of the bar's client area; -1 for none.
  int HitTest(CPoint point) const;

  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
  void DoPaint(CDC* pDC) override;
  // Redraws one button (its state changed).
  void InvalidateButton(int nIndex);

  // Map handlers.
  void OnLButtonDown(UINT nFlags, CPoint point);
  void OnLButtonDblClk(UINT nFlags, CPoint point) { OnLButtonDown(nFlags, point); }
  void OnMouseMove(UINT nFlags, CPoint point);
  void OnLButtonUp(UINT nFlags, CPoint point);
  LRESULT OnCancelMode(WPARAM wParam, LPARAM lParam);

 protected:
  void DrawButton(CDC* pDC, int nIndex);
  std::vector<AFX_TBBUTTON> m_buttons;
  HBITMAP m_hbmImageWell = 0;
  int m_nImages = 0;  // images in the strip
  CSize m_sizeButton;
  CSize m_sizeImage;
  int m_iButtonCapture = -1;  // the button the mouse went down on
  DECLARE_MESSAGE_MAP()
};

// ---- Status bar -------------------------------------------------------------------
#define SBPS_NORMAL 0x0000
#define SBPS_NOBORDERS 0x0100
#define SBPS_POPOUT 0x0200
#define SBPS_DISABLED 0x0400  // the pane's text is not shown
#define SBPS_STRETCH 0x0800   // the pane takes the bar's spare width

struct AFX_STATUSPANE {
  UINT nID;
  UINT nStyle;
  int cxText;  // width of the text area
  CString strText;
};

class CStatusBar : public CControlBar {
  DECLARE_DYNAMIC(CStatusBar)
 public:
  CStatusBar();
  ~CStatusBar() override;

  BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
              UINT nID = AFX_IDW_STATUS_BAR);
  // One pane per id. ID_SEPARATOR gives an empty pane (the first one
  // stretches); any other id's pane is as wide as its string of the
  // resource handle (the framework's own for its indicators), and starts
  // with that text. FALSE when an indicator has no string.
  BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);

  int GetCount() const { return static_cast<int>(m_panes.size()); }
  int CommandToIndex(UINT nIDFind) const;
  UINT GetItemID(int nIndex) const;
  void GetItemRect(int nIndex, LPRECT lpRect) const;
  void GetPaneText(int nIndex, CString& rString) const;
  CString GetPaneText(int nIndex) const;
  // FALSE for a bad index. With bUpdate the pane is redrawn when the text
  // changed (at the next paint).
  BOOL SetPaneText(int nIndex, LPCSTR lpszNewText, BOOL bUpdate = TRUE);
  void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;
  void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
  UINT GetPaneStyle(int nIndex) const;
  void SetPaneStyle(int nIndex, UINT nStyle);

  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
  void DoPaint(CDC* pDC) override;

  // Map handlers: the window's text is pane 0.
  LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
  LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
  LRESULT OnGetTextLength(WPARAM wParam, LPARAM lParam);
  void OnSize(UINT nType, int cx, int cy);

 protected:
  // The panes' rectangles for the bar's present width.
  std::vector<CRect> PaneRects() const;
  void InvalidatePane(int nIndex);
  std::vector<AFX_STATUSPANE> m_panes;
  HFONT m_hFont = 0;
  int m_cyText = 0;  // the font's height
  DECLARE_MESSAGE_MAP()
};

// ---- Splitter ---------------------------------------------------------------------
struct CRowColInfo {
  int nMinSize;    // below it the row or column is not shown
  int nIdealSize;  // the size asked for
  int nCurSize;    // the size of the last layout
};

class CSplitterWnd : public CWnd {
  DECLARE_DYNAMIC(CSplitterWnd)
 public:
  CSplitterWnd();

  // A grid of nRows by nCols panes (each 1 to 16), made one by one with
  // CreateView before the splitter is shown.
  BOOL CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle = WS_CHILD | WS_VISIBLE,
                    UINT nID = AFX_IDW_PANE_FIRST);
  // The pane at row, col: a new object of the class (by dynamic creation),
  // joined to the context's document; sizeInit is the row's height and the
  // column's width asked for.
  virtual BOOL CreateView(int row, int col, const CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext);

  int GetRowCount() const { return m_nRows; }
  int GetColumnCount() const { return m_nCols; }
  void GetRowInfo(int row, int& cyCur, int& cyMin) const;
  void SetRowInfo(int row, int cyIdeal, int cyMin);
  void GetColumnInfo(int col, int& cxCur, int& cxMin) const;
  void SetColumnInfo(int col, int cxIdeal, int cxMin);
  CWnd* GetPane(int row, int col) const;
  BOOL IsChildPane(CWnd* pWnd, int& row, int& col) const;
  int IdFromRowCol(int row, int col) const { return AFX_IDW_PANE_FIRST + row * 16 + col; }
  // Sizes the panes from the rows' and columns' sizes asked for; the last
  // row and column take what is left.
  virtual void RecalcLayout();
  // The pane becomes its frame's active view (and gets the focus).
  virtual void SetActivePane(int row, int col, CWnd* pWnd = nullptr);
  virtual CWnd* GetActivePane(int* pRow = nullptr, int* pCol = nullptr);

  int m_cxSplitter = 6;  // width of the bar between two columns
  int m_cySplitter = 6;  // height of the bar between two rows

  // Map handlers: painting the bars, layout, dragging a bar.
  void OnPaint();
  void OnSize(UINT nType, int cx, int cy);
  BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  void OnLButtonDown(UINT nFlags, CPoint point);
  void OnMouseMove(UINT nFlags, CPoint point);
  void OnLButtonUp(UINT nFlags, CPoint point);
  LRESULT OnCancelMode(WPARAM wParam, LPARAM lParam);

 protected:
  // The bar under a point: a row bar (below row *pIndex) or a column bar.
  BOOL HitBar(CPoint point, BOOL* pRowBar, int* pIndex) const;
  void DrawTracker();
  void EndTracking(BOOL bAccept);
  int m_nRows = 0;
  int m_nCols = 0;
  std::vector<CRowColInfo> m_rows;
  std::vector<CRowColInfo> m_cols;
  BOOL m_bTracking = FALSE;
  BOOL m_bTrackRow = FALSE;  // dragging a row bar (a horizontal one)
  int m_nTrackIndex = 0;
  int m_nTrackPos = 0;       // where the dragged bar starts now
  int m_nTrackOffset = 0;    // the mouse from the bar's start
  BOOL m_bTrackerShown = FALSE;
  DECLARE_MESSAGE_MAP()
};

// ---- Form view --------------------------------------------------------------------
class CFormView : public CView {
  DECLARE_DYNAMIC(CFormView)
 public:
  // The template must be WS_CHILD with no caption.
  explicit CFormView(UINT nIDTemplate);
  explicit CFormView(LPCSTR lpszTemplateName);

  // The form's window: the template made by the dialog manager as a child
  // of the parent, with the id and placement given.
  BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
              UINT nID, void* pContext = nullptr) override;
  // UpdateData(FALSE), then the view's initial update (OnUpdate).
  void OnInitialUpdate() override;
  // Tab, Shift+Tab, arrows and mnemonics move between the form's controls.
  BOOL PreTranslateMessage(MSG* pMsg) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The dialog procedure of every form.
  static BOOL AfxFormProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

  // Map handlers.
  int OnCreate(LPCREATESTRUCT lpcs);

 protected:
  LPCSTR m_lpszTemplateName = nullptr;
  CString m_strTemplateName;
  CCreateContext* m_pCreateContext = nullptr;  // while the template is made
  BOOL m_bDefaulted = FALSE;  // the last message was left to the dialog manager
  DECLARE_MESSAGE_MAP()
};
