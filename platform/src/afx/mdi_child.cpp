// CMDIChildWnd: a document window in the main frame's MDI client, made
// through WM_MDICREATE with the creation hook set so that its object sees
// its first messages; its caption is its document's title; while it is
// active the frame shows its template's menu.
#include <algorithm>

#include "afx/afxmdi.h"
#include "afx/afxres.h"
#include "afx/afxview.h"
#include "afx_internal.h"

IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_MESSAGE(WM_MDIACTIVATE, OnMDIActivate)
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateTitle)
END_MESSAGE_MAP()

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const {
  HWND client = ::GetParent(m_hWnd);
  return dynamic_cast<CMDIFrameWnd*>(CWnd::FromHandlePermanent(client ? ::GetParent(client) : 0));
}

BOOL CMDIChildWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (!cs.lpszClass) cs.lpszClass = AFX_WNDFRAMEORVIEW_CLASS;
  return TRUE;
}

BOOL CMDIChildWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CMDIFrameWnd* pParentWnd, CCreateContext* pContext) {
  if (m_hWnd) return FALSE;
  if (!pParentWnd) pParentWnd = dynamic_cast<CMDIFrameWnd*>(AfxGetApp() ? AfxGetApp()->m_pMainWnd : nullptr);
  if (!pParentWnd || !pParentWnd->m_hWndMDIClient) {
    PostNcDestroy();
    return FALSE;
  }
  CREATESTRUCT cs{};
  cs.lpszClass = lpszClassName;
  cs.lpszName = lpszWindowName;
  cs.style = static_cast<LONG>(dwStyle | WS_CHILD);
  bool whole_default = rect.left == static_cast<short>(CW_USEDEFAULT);
  cs.x = whole_default ? CW_USEDEFAULT : rect.left;
  cs.y = whole_default ? CW_USEDEFAULT : rect.top;
  cs.cx = whole_default ? CW_USEDEFAULT : rect.right - rect.left;
  cs.cy = whole_default ? CW_USEDEFAULT : rect.bottom - rect.top;
  cs.hwndParent = pParentWnd->m_hWndMDIClient;
  cs.hInstance = AfxGetInstanceHandle();
  cs.lpCreateParams = pContext;
  if (!PreCreateWindow(cs)) {
    PostNcDestroy();
    return FALSE;
  }
  AfxEnsureWndClass(cs.lpszClass);
  MDICREATESTRUCT mcs{};
  mcs.szClass = cs.lpszClass;
  mcs.szTitle = cs.lpszName;
  mcs.hOwner = cs.hInstance;
  mcs.x = cs.x;
  mcs.y = cs.y;
  mcs.cx = cs.cx;
  mcs.cy = cs.cy;
  mcs.style = static_cast<DWORD>(cs.style) & ~DWORD(WS_CHILD | WS_VISIBLE);
  mcs.lParam = reinterpret_cast<LPARAM>(cs.lpCreateParams);
  // The creation hook, as CreateEx sets it.
  AfxTaskState& state = AfxGetTaskState();
  CWnd* savedInit = state.pWndInit;
  state.pWndInit = this;
  HWND hWnd = static_cast<HWND>(
      ::SendMessage(pParentWnd->m_hWndMDIClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
  const bool hooked = state.pWndInit != this;
  state.pWndInit = savedInit;
  if (!hWnd) {
    // A window that was made and refused has deleted its object.
    if (!hooked) PostNcDestroy();
    return FALSE;
  }
  return TRUE;
}

BOOL CMDIChildWnd::LoadFrame(UINT, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
  if (pContext && pContext->m_pNewDocTemplate) {
    if (auto* pTemplate = dynamic_cast<CMultiDocTemplate*>(pContext->m_pNewDocTemplate)) {
      m_hMenuShared = pTemplate->m_hMenuShared;
      m_hAccelTable = pTemplate->m_hAccelTable;
    }
  }
  CString title;
  if (pContext && pContext->m_pCurrentDoc) title = pContext->m_pCurrentDoc->GetTitle();
  return Create(nullptr, title, dwDefaultStyle | WS_CHILD, rectDefault, dynamic_cast<CMDIFrameWnd*>(pParentWnd),
                pContext);
}

int CMDIChildWnd::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  // The creation context comes inside the MDI creation record.
  const MDICREATESTRUCT* mcs = lpcs ? static_cast<const MDICREATESTRUCT*>(lpcs->lpCreateParams) : nullptr;
  CCreateContext* context = mcs ? reinterpret_cast<CCreateContext*>(mcs->lParam) : nullptr;
  if (!OnCreateClient(lpcs, context)) return -1;
  RecalcLayout();
  return 0;
}

LRESULT CMDIChildWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::DefMDIChildProc(m_hWnd, message, wParam, lParam);
}

BOOL CMDIChildWnd::DestroyWindow() {
  if (!m_hWnd) return FALSE;
  MDIDestroy();
  return TRUE;
}

void CMDIChildWnd::MDIDestroy() {
  HWND client = ::GetParent(m_hWnd);
  if (client) ::SendMessage(client, WM_MDIDESTROY, m_hWnd, 0);
}
void CMDIChildWnd::MDIActivate() {
  HWND client = ::GetParent(m_hWnd);
  if (client) ::SendMessage(client, WM_MDIACTIVATE, m_hWnd, 0);
}
void CMDIChildWnd::MDIMaximize() {
  HWND client = ::GetParent(m_hWnd);
  if (client) ::SendMessage(client, WM_MDIMAXIMIZE, m_hWnd, 0);
}
void CMDIChildWnd::MDIRestore() {
  HWND client = ::GetParent(m_hWnd);
  if (client) ::SendMessage(client, WM_MDIRESTORE, m_hWnd, 0);
}

// Its keys are the frame's to translate, so that their commands take the
// whole route.
BOOL CMDIChildWnd::PreTranslateMessage(MSG*) { return FALSE; }

// The view (which asks its document), then the child itself; the frame
// and the application come after it on the MDI frame's route.
BOOL CMDIChildWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (m_pViewActive && m_pViewActive->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CMDIChildWnd::ActivateFrame(int nCmdShow) {
  // The client shows every child it makes; a start-up state still applies.
  if (nCmdShow != -1 && nCmdShow != SW_SHOW && nCmdShow != SW_SHOWNORMAL) ShowWindow(nCmdShow);
  MDIActivate();
}

// The document's title, with ":n" when several windows show it.
void CMDIChildWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
  if (!m_hWnd) return;
  CDocument* pDoc = GetActiveDocument();
  if (bAddToTitle && (GetStyle() & FWS_ADDTOTITLE) && pDoc) {
    CString caption = pDoc->GetTitle();
    std::vector<CFrameWnd*> frames;
    for (CView* v : pDoc->GetViews()) {
      CFrameWnd* f = v->GetParentFrame();
      if (f && std::find(frames.begin(), frames.end(), f) == frames.end()) frames.push_back(f);
    }
    if (frames.size() > 1) {
      auto at = std::find(frames.begin(), frames.end(), this);
      char n[16];
      wsprintf(n, ":%d", static_cast<int>(at - frames.begin()) + 1);
      caption += n;
    }
    CString current;
    GetWindowText(current);
    if (current != caption) SetWindowText(caption);
  }
  if (CMDIFrameWnd* frame = GetMDIFrame()) frame->OnUpdateFrameTitle(bAddToTitle);
}

// Activated: the frame shows this child's template menu (its own when the
// template has none). Deactivated with no child taking over: the frame's
// own menu again.
LRESULT CMDIChildWnd::OnMDIActivate(WPARAM wParam, LPARAM lParam) {
  CMDIFrameWnd* frame = GetMDIFrame();
  if (!frame) return 0;
  HMENU hMenu = 0;
  if (wParam)
    hMenu = m_hMenuShared ? m_hMenuShared : frame->m_hMenuDefault;
  else if (!LOWORD(lParam))
    hMenu = frame->m_hMenuDefault;
  if (hMenu && ::GetMenu(frame->m_hWnd) != hMenu) {
    frame->MDISetMenu(hMenu, frame->GetWindowMenuPopup(hMenu));
    frame->DrawMenuBar();
  }
  if (wParam) OnUpdateFrameTitle(TRUE);
  return 0;
}

void CMDIChildWnd::OnDestroy() {
  CMDIFrameWnd* frame = GetMDIFrame();
  CFrameWnd::OnDestroy();
  // The last child gone: the frame's own menu and caption come back.
  if (frame && frame->m_hWnd && !frame->MDIGetActive() && frame->m_hMenuDefault &&
      ::GetMenu(frame->m_hWnd) != frame->m_hMenuDefault) {
    frame->MDISetMenu(frame->m_hMenuDefault, frame->GetWindowMenuPopup(frame->m_hMenuDefault));
    frame->DrawMenuBar();
  }
  if (frame && frame->m_hWnd) frame->OnUpdateFrameTitle(TRUE);
}
