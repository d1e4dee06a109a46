// CMDIFrameWnd: the MDI client in the frame's client area, the Window
// commands, the command route through the active child, the caption with
// the active document's title, and the keys of the document windows.
#include "afx/afxmdi.h"
#include "afx/afxres.h"
#include "afx/afxview.h"
#include "afx_internal.h"

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
ON_WM_SIZE()
ON_WM_DESTROY()
ON_COMMAND(ID_WINDOW_CASCADE, OnWindowCascade)
ON_COMMAND(ID_WINDOW_TILE_HORZ, OnWindowTileHorz)
ON_COMMAND(ID_WINDOW_TILE_VERT, OnWindowTileVert)
ON_COMMAND(ID_WINDOW_ARRANGE, OnWindowArrange)
ON_COMMAND(ID_WINDOW_NEW, OnWindowNew)
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateTitle)
END_MESSAGE_MAP()

namespace {

bool HoldsWindowCommands(HMENU hPopup) {
  int n = ::GetMenuItemCount(hPopup);
  for (int i = 0; i < n; ++i) {
    UINT id = ::GetMenuItemID(hPopup, i);
    if (id >= ID_WINDOW_NEW && id <= ID_WINDOW_TILE_VERT) return true;
  }
  return false;
}

bool NamedWindow(HMENU hBar, int index) {
  char text[32];
  ::GetMenuString(hBar, static_cast<UINT>(index), text, sizeof text, MF_BYPOSITION);
  CString plain;
  for (const char* p = text; *p; ++p)
    if (*p != '&') plain += *p;
  return plain.CompareNoCase("Window") == 0;
}

}  // namespace

BOOL CMDIFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
  return CFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext);
}

HMENU CMDIFrameWnd::GetWindowMenuPopup(HMENU hMenuBar) {
  if (!hMenuBar) return 0;
  int n = ::GetMenuItemCount(hMenuBar);
  for (int i = 0; i < n; ++i) {
    HMENU sub = ::GetSubMenu(hMenuBar, i);
    if (sub && HoldsWindowCommands(sub)) return sub;
  }
  for (int i = 0; i < n; ++i) {
    HMENU sub = ::GetSubMenu(hMenuBar, i);
    if (sub && NamedWindow(hMenuBar, i)) return sub;
  }
  return 0;
}

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext*) {
  return CreateClient(lpcs, GetWindowMenuPopup(::GetMenu(m_hWnd)));
}

BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCT, HMENU hWindowMenu) {
  CLIENTCREATESTRUCT ccs{hWindowMenu, AFX_IDM_FIRST_MDICHILD};
  // The pane id lets the frame's layout place the client and leave the
  // frame's other children alone.
  m_hWndMDIClient = ::CreateWindowEx(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0,
                                     m_hWnd, static_cast<HMENU>(AFX_IDW_PANE_FIRST), AfxGetInstanceHandle(), &ccs);
  return m_hWndMDIClient != 0;
}

LRESULT CMDIFrameWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::DefFrameProc(m_hWnd, ::IsWindow(m_hWndMDIClient) ? m_hWndMDIClient : 0, message, wParam, lParam);
}

void CMDIFrameWnd::OnSize(UINT nType, int, int) {
  // The layout places the client; DefFrameProc's would cover the bars.
  if (nType != SIZE_MINIMIZED) RecalcLayout();
}

void CMDIFrameWnd::OnDestroy() {
  // A template's menu may be showing: the frame's own goes with the window.
  if (m_hMenuDefault && ::GetMenu(m_hWnd) != m_hMenuDefault)
    MDISetMenu(m_hMenuDefault, GetWindowMenuPopup(m_hMenuDefault));
  // DefFrameProc takes a maximized child's system menu and the list of
  // children out of the bar before the bar is destroyed.
  Default();
  CFrameWnd::OnDestroy();
  m_hWndMDIClient = 0;
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const {
  if (pbMaximized) *pbMaximized = FALSE;
  if (!m_hWndMDIClient || !::IsWindow(m_hWndMDIClient)) return nullptr;
  DWORD active = static_cast<DWORD>(::SendMessage(m_hWndMDIClient, WM_MDIGETACTIVE, 0, 0));
  CMDIChildWnd* child = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandlePermanent(static_cast<HWND>(LOWORD(active))));
  if (child && pbMaximized) *pbMaximized = HIWORD(active) != 0;
  return child;
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame() {
  CMDIChildWnd* child = MDIGetActive();
  return child ? static_cast<CFrameWnd*>(child) : this;
}

CDocument* CMDIFrameWnd::GetActiveDocument() {
  CMDIChildWnd* child = MDIGetActive();
  return child ? child->GetActiveDocument() : nullptr;
}

void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate) {
  if (m_hWndMDIClient && pWndActivate) ::SendMessage(m_hWndMDIClient, WM_MDIACTIVATE, pWndActivate->m_hWnd, 0);
}
void CMDIFrameWnd::MDICascade() { ::SendMessage(m_hWndMDIClient, WM_MDICASCADE, 0, 0); }
void CMDIFrameWnd::MDITile(int nType) { ::SendMessage(m_hWndMDIClient, WM_MDITILE, static_cast<WPARAM>(nType), 0); }
void CMDIFrameWnd::MDIIconArrange() { ::SendMessage(m_hWndMDIClient, WM_MDIICONARRANGE, 0, 0); }
void CMDIFrameWnd::MDINext() { ::SendMessage(m_hWndMDIClient, WM_MDINEXT, 0, 0); }
void CMDIFrameWnd::MDIMaximize(CWnd* pWnd) {
  if (pWnd) ::SendMessage(m_hWndMDIClient, WM_MDIMAXIMIZE, pWnd->m_hWnd, 0);
}
void CMDIFrameWnd::MDIRestore(CWnd* pWnd) {
  if (pWnd) ::SendMessage(m_hWndMDIClient, WM_MDIRESTORE, pWnd->m_hWnd, 0);
}

HMENU CMDIFrameWnd::MDISetMenu(HMENU hFrameMenu, HMENU hWindowMenu) {
  if (!m_hWndMDIClient) return 0;
  return static_cast<HMENU>(::SendMessage(m_hWndMDIClient, WM_MDISETMENU, 0, MAKELONG(hFrameMenu, hWindowMenu)));
}

// The active child (its view, document and itself), the frame, the application.
BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  CMDIChildWnd* child = MDIGetActive();
  if (child && child->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CMDIFrameWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // A maximized child's system menu, opened from the frame's bar, is made
  // ready by DefFrameProc.
  if (message == WM_INITMENUPOPUP && HIWORD(lParam)) {
    LRESULT r = Default();
    if (pResult) *pResult = r;
    return TRUE;
  }
  return CFrameWnd::OnWndMsg(message, wParam, lParam, pResult);
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) return FALSE;
  if (m_hWndMDIClient && ::TranslateMDISysAccel(m_hWndMDIClient, pMsg)) return TRUE;
  // The active document's keys, then the frame's own; the commands come to
  // the frame, which routes them through the child.
  CMDIChildWnd* child = MDIGetActive();
  if (child && child->m_hAccelTable && ::TranslateAccelerator(m_hWnd, child->m_hAccelTable, pMsg)) return TRUE;
  return CFrameWnd::PreTranslateMessage(pMsg);
}

// "Frame - Document" for the active child's document; a maximized child's
// title is shown by DefFrameProc as "Frame - [Child]" instead.
void CMDIFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
  if (!m_hWnd || !(GetStyle() & FWS_ADDTOTITLE)) return;
  BOOL maximized = FALSE;
  CMDIChildWnd* child = MDIGetActive(&maximized);
  CDocument* pDoc = child && !maximized ? child->GetActiveDocument() : nullptr;
  CString caption = m_strTitle;
  if (bAddToTitle && pDoc && !pDoc->GetTitle().IsEmpty()) {
    if (GetStyle() & FWS_PREFIXTITLE)
      caption = pDoc->GetTitle() + " - " + m_strTitle;
    else
      caption = m_strTitle + " - " + pDoc->GetTitle();
  }
  // What the frame set last: a caption the program set itself stays.
  if (caption == m_strShownTitle) return;
  m_strShownTitle = caption;
  SetWindowText(caption);
}

void CMDIFrameWnd::OnWindowNew() {
  CMDIChildWnd* child = MDIGetActive();
  CDocument* pDoc = child ? child->GetActiveDocument() : nullptr;
  CDocTemplate* pTemplate = pDoc ? pDoc->GetDocTemplate() : nullptr;
  if (!pTemplate) return;
  CFrameWnd* pFrame = pTemplate->CreateNewFrame(pDoc, child);
  if (!pFrame) {
    AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
    return;
  }
  pTemplate->InitialUpdateFrame(pFrame, pDoc);
  // Every window on the document shows which one it is.
  for (CView* v : pDoc->GetViews())
    if (CFrameWnd* f = v->GetParentFrame()) f->OnUpdateFrameTitle(TRUE);
}
