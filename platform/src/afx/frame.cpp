// CFrameWnd: loading the frame from its resource, its client view, layout
// of bars and view, title, the command route, menus' update-UI pass, close
// and end of session.
#include "afx/afxdoc.h"
#include "afx/afxext.h"
#include "afx/afxres.h"
#include "afx/afxview.h"
#include "afx_internal.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_SETFOCUS()
ON_WM_ACTIVATE()
ON_WM_QUERYENDSESSION()
ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
ON_WM_DROPFILES()
ON_WM_SETCURSOR()
ON_COMMAND(ID_VIEW_TOOLBAR, OnViewToolBar)
ON_COMMAND(ID_VIEW_STATUS_BAR, OnViewStatusBar)
ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateControlBarMenu)
ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_CAPS, OnUpdateKeyIndicator)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_NUM, OnUpdateKeyIndicator)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_SCRL, OnUpdateKeyIndicator)
END_MESSAGE_MAP()

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

namespace {

// The idle step's update-UI pass: the main window and every window in it.
void FrameIdleUpdate(CWinApp* pApp) {
  if (!pApp || !pApp->m_pMainWnd || !pApp->m_pMainWnd->m_hWnd) return;
  CWnd* main = pApp->m_pMainWnd;
  main->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
  main->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE);
}

// One menu item's update-UI request.
class CMenuCmdUI : public CCmdUI {
 public:
  void Enable(BOOL bOn) override {
    CCmdUI::Enable(bOn);
    ::EnableMenuItem(m_hMenu, m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : MF_GRAYED));
  }
  void SetCheck(int nCheck) override {
    ::CheckMenuItem(m_hMenu, m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
  }
  void SetText(LPCSTR lpszText) override {
    UINT state = ::GetMenuState(m_hMenu, m_nIndex, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
    ::ModifyMenu(m_hMenu, m_nIndex, MF_BYPOSITION | MF_STRING | state, m_nID, lpszText ? lpszText : "");
  }
};

}  // namespace

CFrameWnd::~CFrameWnd() {
  if (m_hMenuDefault && ::IsMenu(m_hMenuDefault)) ::DestroyMenu(m_hMenuDefault);
}

CFrameWnd* CWnd::GetParentFrame() const {
  for (HWND h = ::GetParent(m_hWnd); h; h = ::GetParent(h)) {
    if (CFrameWnd* frame = dynamic_cast<CFrameWnd*>(FromHandlePermanent(h))) return frame;
  }
  return nullptr;
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (!cs.lpszClass) cs.lpszClass = AFX_WNDFRAMEORVIEW_CLASS;
  return TRUE;
}

BOOL CFrameWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext) {
  HMENU hMenu = 0;
  if (lpszMenuName) {
    hMenu = AfxLoadMenu(AfxGetResourceHandle(), lpszMenuName);
    if (!hMenu) return FALSE;
  }
  m_strTitle = lpszWindowName ? lpszWindowName : "";
  int x = rect.left, y = rect.top;
  int cx = rect.right - rect.left;
  int cy = rect.bottom - rect.top;
  if (rect.left == static_cast<short>(CW_USEDEFAULT)) x = y = cx = cy = CW_USEDEFAULT;
  if (!CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, cx, cy,
                pParentWnd ? pParentWnd->m_hWnd : 0, hMenu, pContext)) {
    if (hMenu) ::DestroyMenu(hMenu);
    return FALSE;
  }
  return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
  HINSTANCE hRes = AfxGetResourceHandle();
  // The title is the first part of the resource's string.
  CString full;
  full.LoadString(nIDResource);
  int nl = full.Find('\n');
  CString title = nl < 0 ? full : full.Left(nl);
  HMENU hMenu = AfxLoadMenu(hRes, MAKEINTRESOURCE(nIDResource));
  HACCEL hAccel = ::LoadAccelerators(hRes, MAKEINTRESOURCE(nIDResource));
  m_strTitle = title;
  // The frame's icon is the resource's own when the module has one.
  LPCSTR lpszClass = nullptr;
  if (HICON hIcon = ::LoadIcon(hRes, MAKEINTRESOURCE(nIDResource)))
    lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(0, IDC_ARROW), HBRUSH(COLOR_WINDOW + 1), hIcon);
  int x = CW_USEDEFAULT;
  if (!CreateEx(0, lpszClass, title, dwDefaultStyle, x, x, x, x, pParentWnd ? pParentWnd->m_hWnd : 0, hMenu,
                pContext)) {
    // The frame is gone with its window when the window was made at all.
    if (hMenu) ::DestroyMenu(hMenu);
    return FALSE;
  }
  m_hMenuDefault = hMenu;
  m_hAccelTable = hAccel;
  if (!pContext) SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE);
  return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  CCreateContext* context = lpcs ? static_cast<CCreateContext*>(lpcs->lpCreateParams) : nullptr;
  if (!OnCreateClient(lpcs, context)) return -1;
  AfxSetIdleUpdateProc(FrameIdleUpdate);
  RecalcLayout();
  return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) {
  if (pContext && pContext->m_pNewViewClass) return CreateView(pContext, AFX_IDW_PANE_FIRST) != nullptr;
  return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID) {
  if (!pContext || !pContext->m_pNewViewClass) return nullptr;
  CObject* object = pContext->m_pNewViewClass->CreateObject();
  CWnd* pView = dynamic_cast<CWnd*>(object);
  if (!pView) {
    delete object;
    return nullptr;
  }
  // A view whose window fails has deleted itself.
  if (!pView->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 0, 0), this, nID, pContext)) return nullptr;
  return pView;
}

// The control bars along the edges, the client view in the rest.
void CFrameWnd::RecalcLayout(BOOL) {
  RECT rc;
  ::GetClientRect(m_hWnd, &rc);
  AfxLayoutControlBars(m_hWnd, &rc);
  HWND hPane = AfxGetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST);
  if (!hPane) return;
  ::MoveWindow(hPane, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, TRUE);
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (nType != SIZE_MINIMIZED) RecalcLayout();
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify) {
  CDocument* pOldDoc = GetActiveDocument();
  m_pViewActive = pViewNew;
  // The caption follows the document; a caption the program set stays
  // until then.
  if (GetActiveDocument() != pOldDoc) OnUpdateFrameTitle(TRUE);
  if (bNotify && pViewNew && ::GetFocus() != pViewNew->m_hWnd && ::IsWindowVisible(m_hWnd))
    ::SetFocus(pViewNew->m_hWnd);
}

CDocument* CFrameWnd::GetActiveDocument() { return m_pViewActive ? m_pViewActive->GetDocument() : nullptr; }

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible) {
  if (!m_pViewActive) {
    // The first pane: the client view, or the first pane of a splitter
    // in its place.
    HWND hPane = AfxGetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST);
    CView* pView = dynamic_cast<CView*>(FromHandlePermanent(hPane));
    if (!pView && hPane) pView = dynamic_cast<CView*>(FromHandlePermanent(AfxGetDlgItem(hPane, AFX_IDW_PANE_FIRST)));
    if (pView) SetActiveView(pView, FALSE);
  }
  SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE);
  SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE, 0);
  if (bMakeVisible) {
    int nCmdShow = -1;
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this && app->m_nCmdShow != -1) {
      nCmdShow = app->m_nCmdShow;
      app->m_nCmdShow = -1;  // the start-up show state is used once
    }
    ActivateFrame(nCmdShow);
    if (m_pViewActive) ::SetFocus(m_pViewActive->m_hWnd);
  }
  (void)pDoc;
  OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::ActivateFrame(int nCmdShow) {
  if (nCmdShow == -1) nCmdShow = ::IsIconic(m_hWnd) ? SW_RESTORE : SW_SHOW;
  ShowWindow(nCmdShow);
  ::BringWindowToTop(m_hWnd);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
  if (!m_hWnd || !(GetStyle() & FWS_ADDTOTITLE)) return;
  CDocument* pDoc = GetActiveDocument();
  CString caption = m_strTitle;
  if (bAddToTitle && pDoc && !pDoc->GetTitle().IsEmpty()) {
    if (GetStyle() & FWS_PREFIXTITLE)
      caption = pDoc->GetTitle() + " - " + m_strTitle;
    else
      caption = m_strTitle + " - " + pDoc->GetTitle();
  }
  CString current;
  GetWindowText(current);
  if (current != caption) SetWindowText(caption);
}

// The active view (which asks its document), the frame, the application.
BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (m_pViewActive && m_pViewActive->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  CWinApp* app = AfxGetApp();
  return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CFrameWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_INITMENUPOPUP) {
    OnInitMenuPopup(static_cast<HMENU>(wParam), LOWORD(lParam), HIWORD(lParam));
    if (pResult) *pResult = 0;
    return TRUE;
  }
  if (message == WM_ENDSESSION && wParam) {
    if (CWinApp* app = AfxGetApp()) app->CloseAllDocuments(TRUE);
    if (pResult) *pResult = 0;
    return TRUE;
  }
  return CWnd::OnWndMsg(message, wParam, lParam, pResult);
}

void CFrameWnd::OnInitMenuPopup(HMENU hMenu, UINT, BOOL bSysMenu) {
  if (bSysMenu || !hMenu) return;
  CMenuCmdUI state;
  state.m_hMenu = hMenu;
  state.m_nIndexMax = static_cast<UINT>(::GetMenuItemCount(hMenu));
  for (UINT i = 0; i < state.m_nIndexMax; ++i) {
    UINT id = ::GetMenuItemID(hMenu, static_cast<int>(i));
    if (id == 0 || id == static_cast<UINT>(-1)) continue;  // separators and popups
    if (id >= 0xF000) continue;  // system commands and the Window menu's list of children
    state.m_nIndex = i;
    state.m_nID = id;
    state.DoUpdate(this, m_bAutoMenuEnable);
  }
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) {
  AfxTaskState& state = AfxGetTaskState();
  if (state.bHelpMode && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
    state.bHelpMode = FALSE;
    return TRUE;
  }
  if (m_hAccelTable && pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST)
    return ::TranslateAccelerator(m_hWnd, m_hAccelTable, pMsg) != 0;
  return FALSE;
}

void CFrameWnd::OnClose() {
  CWinApp* app = AfxGetApp();
  HWND hWnd = m_hWnd;
  if (app && app->m_pMainWnd == this) {
    // The main window: every document is asked, then all close.
    if (!app->SaveAllModified()) return;
    app->CloseAllDocuments(FALSE);
    if (::IsWindow(hWnd)) ::DestroyWindow(hWnd);
    return;
  }
  CDocument* pDoc = GetActiveDocument();
  if (pDoc && !pDoc->CanCloseFrame(this)) return;
  if (pDoc && pDoc->GetViews().size() == 1 && pDoc->GetViews().front()->GetParentFrame() == this) {
    pDoc->OnCloseDocument();
    if (::IsWindow(hWnd)) ::DestroyWindow(hWnd);
    return;
  }
  ::DestroyWindow(hWnd);
}

void CFrameWnd::OnDestroy() {
  // The menu goes with the window; the frame no longer owns one.
  HMENU hMenu = ::GetMenu(m_hWnd);
  if (hMenu && hMenu == m_hMenuDefault) {
    ::SetMenu(m_hWnd, 0);
    ::DestroyMenu(hMenu);
  }
  m_hMenuDefault = 0;
  m_pViewActive = nullptr;
  CWnd::OnDestroy();
}

void CFrameWnd::PostNcDestroy() { delete this; }

BOOL CFrameWnd::OnQueryEndSession() {
  CWinApp* app = AfxGetApp();
  return app && app->m_pMainWnd == this ? app->SaveAllModified() : TRUE;
}

void CFrameWnd::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
  CWnd::OnActivate(nState, pWndOther, bMinimized);
  // An activated frame gives the focus back to its active view.
  if (nState != WA_INACTIVE && !bMinimized && m_pViewActive && m_pViewActive->m_hWnd)
    ::SetFocus(m_pViewActive->m_hWnd);
}

void CFrameWnd::OnSetFocus(CWnd* pOldWnd) {
  if (m_pViewActive && m_pViewActive->m_hWnd)
    ::SetFocus(m_pViewActive->m_hWnd);
  else
    CWnd::OnSetFocus(pOldWnd);
}

// A single-document frame's caption changes with the document's title and
// the active document only, so a caption the program sets stays until then;
// MDI frames and children map this to the idle pass, bringing theirs up to
// date (window counts, the maximized child) every time.
LRESULT CFrameWnd::OnIdleUpdateTitle(WPARAM, LPARAM) {
  OnUpdateFrameTitle(TRUE);
  return 0;
}
