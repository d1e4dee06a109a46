// Frame windows: the main window of a document program. LoadFrame takes
// title, menu and accelerators from one resource id; OnCreate builds the
// client (a view of the creation context) and a -1 from it aborts; the
// frame routes commands to its active view first, then itself, then the
// application, and runs the update-UI pass of its menus. Its control bars
// (afxext.h) line its edges, shown and hidden by their view commands.
#pragma once

#include "afx/afxres.h"
#include "afx/afxwnd.h"

class CDocument;
class CDocTemplate;
class CView;

// What a frame is made for: the view class to create and the document it
// shows.
struct CCreateContext {
  const CRuntimeClass* m_pNewViewClass = nullptr;
  CDocument* m_pCurrentDoc = nullptr;
  CDocTemplate* m_pNewDocTemplate = nullptr;
  CView* m_pLastView = nullptr;
  class CFrameWnd* m_pCurrentFrame = nullptr;
};

// Frame styles kept in the window style's low word.
#define FWS_ADDTOTITLE 0x00008000L   // the document's title joins the caption
#define FWS_PREFIXTITLE 0x00004000L  // document title first
#define AFX_WS_DEFAULT_VIEW (WS_CHILD | WS_VISIBLE | WS_BORDER)

class CFrameWnd : public CWnd {
  DECLARE_DYNCREATE(CFrameWnd)
 public:
  CFrameWnd() = default;
  ~CFrameWnd() override;

  static const CRect rectDefault;
  CString m_strTitle;        // the application part of the caption
  HACCEL m_hAccelTable = 0;
  HMENU m_hMenuDefault = 0;  // the menu of LoadFrame
  BOOL m_bAutoMenuEnable = TRUE;  // items without a handler are greyed

  BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
              const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr, LPCSTR lpszMenuName = nullptr,
              DWORD dwExStyle = 0, CCreateContext* pContext = nullptr);
  virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                         CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void PostNcDestroy() override;

  virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
  virtual void RecalcLayout(BOOL bNotify = TRUE);
  virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
  virtual void ActivateFrame(int nCmdShow = -1);
  // Shows the frame for its document: every view gets WM_INITIALUPDATE,
  // the first pane becomes the active view.
  void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
  CWnd* CreateView(CCreateContext* pContext, UINT nID = 0xE900);

  CView* GetActiveView() const { return m_pViewActive; }
  void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
  virtual CDocument* GetActiveDocument();
  // Runs the update-UI pass for one popup menu's items.
  void OnInitMenuPopup(HMENU hMenu, UINT nIndex, BOOL bSysMenu);

  // Control bars: shown or hidden, then the layout again.
  void ShowControlBar(class CControlBar* pBar, BOOL bShow, BOOL bDelay = FALSE);
  // ID_VIEW_TOOLBAR and ID_VIEW_STATUS_BAR: the bar of that id shown or
  // hidden; its menu item checked while it shows.
  BOOL OnBarCheck(UINT nID);
  void OnViewToolBar() { OnBarCheck(ID_VIEW_TOOLBAR); }
  void OnViewStatusBar() { OnBarCheck(ID_VIEW_STATUS_BAR); }
  void OnUpdateControlBarMenu(CCmdUI* pCmdUI);
  // The lock-key indicators: enabled (shown) while the key is toggled on.
  void OnUpdateKeyIndicator(CCmdUI* pCmdUI);
  // WM_SETMESSAGESTRING: a string id (wParam) or a text (lParam) for the
  // status bar's first pane.
  LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
  // Dropped files: the first one is opened as the document.
  void OnDropFiles(HANDLE hDropInfo);
  // The hourglass while a wait cursor is open.
  BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  // In help mode a command shows its help topic instead of running.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  // Map handlers.
  int OnCreate(LPCREATESTRUCT lpcs);
  void OnClose();
  void OnDestroy();
  void OnSize(UINT nType, int cx, int cy);
  void OnSetFocus(CWnd* pOldWnd);
  void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
  BOOL OnQueryEndSession();
  LRESULT OnIdleUpdateTitle(WPARAM wParam, LPARAM lParam);

 protected:
  CView* m_pViewActive = nullptr;
  DECLARE_MESSAGE_MAP()
};
