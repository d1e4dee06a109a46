// CFormView: a view whose window is a child dialog of its template, made
// by the dialog manager with the form's object attached at the window's
// first message (so the form's map sees WM_CREATE and the WM_MEASUREITEM
// of its owner-drawn controls while they are made); data exchange as in a
// dialog; Tab and the other dialog keys between its controls.
#include "afx/afxdoc.h"
#include "afx/afxext.h"
#include "afx_internal.h"

IMPLEMENT_DYNAMIC(CFormView, CView)

BEGIN_MESSAGE_MAP(CFormView, CView)
ON_WM_CREATE()
END_MESSAGE_MAP()

CFormView::CFormView(UINT nIDTemplate) : m_lpszTemplateName(MAKEINTRESOURCE(nIDTemplate)) {}

CFormView::CFormView(LPCSTR lpszTemplateName) {
  if (lpszTemplateName && !IS_INTRESOURCE(lpszTemplateName)) {
    m_strTemplateName = lpszTemplateName;
    m_lpszTemplateName = m_strTemplateName;
  } else {
    m_lpszTemplateName = lpszTemplateName;
  }
}

BOOL CFormView::AfxFormProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CFormView* pForm = dynamic_cast<CFormView*>(AfxAttachOnFirstMessage(hWnd));
  if (!pForm) return FALSE;
  // The focus stays where it is until the frame shows the form.
  if (message == WM_INITDIALOG) return FALSE;
  if (message == WM_NCDESTROY) {
    AfxCallWndProc(pForm, hWnd, message, wParam, lParam);
    return FALSE;
  }
  LRESULT r = AfxCallWndProc(pForm, hWnd, message, wParam, lParam);
  if (CWnd::FromHandlePermanent(hWnd) != pForm || pForm->m_bDefaulted) return FALSE;
  ::SetWindowLong(hWnd, DWL_MSGRESULT, static_cast<LONG>(r));
  if (message == WM_CTLCOLOR) return static_cast<BOOL>(r);
  return TRUE;
}

LRESULT CFormView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  m_bDefaulted = FALSE;
  LRESULT r = 0;
  if (OnWndMsg(message, wParam, lParam, &r)) return r;
  m_bDefaulted = TRUE;
  r = 0;
  if (message == WM_CTLCOLOR && AfxDialogCtlColor(wParam, lParam, &r)) m_bDefaulted = FALSE;
  return r;
}

// What the map leaves goes back to the dialog manager's defaults.
LRESULT CFormView::DefWindowProc(UINT, WPARAM, LPARAM) {
  m_bDefaulted = TRUE;
  return 0;
}

BOOL CFormView::Create(LPCSTR, LPCSTR, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                       void* pContext) {
  if (!pParentWnd || !pParentWnd->m_hWnd || m_hWnd) return FALSE;
  m_pCreateContext = static_cast<CCreateContext*>(pContext);
  AfxTaskState& state = AfxGetTaskState();
  CWnd* savedInit = state.pWndInit;
  state.pWndInit = this;
  HWND hWnd = ::CreateDialogParam(AfxGetResourceHandle(), m_lpszTemplateName, pParentWnd->m_hWnd, &AfxFormProc, 0);
  const bool attached = state.pWndInit != this;
  state.pWndInit = savedInit;
  if (!hWnd) {
    // A window that was made and failed has run PostNcDestroy, which
    // deleted the form; one never made leaves it to be deleted here.
    if (!attached) PostNcDestroy();
    return FALSE;
  }
  m_pCreateContext = nullptr;
  // A template that is not a child window cannot be a view.
  if (!(::GetWindowLong(hWnd, GWL_STYLE) & WS_CHILD)) {
    ::DestroyWindow(hWnd);
    return FALSE;
  }
  ::SetWindowWord(hWnd, GWW_ID, static_cast<WORD>(nID));
  UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
  if (dwStyle & WS_BORDER) {
    ::SetWindowLong(hWnd, GWL_STYLE, ::GetWindowLong(hWnd, GWL_STYLE) | WS_BORDER);
    flags |= SWP_FRAMECHANGED;
  }
  ::SetWindowPos(hWnd, 0, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, flags);
  if (dwStyle & WS_VISIBLE) ::ShowWindow(hWnd, SW_SHOWNORMAL);
  return TRUE;
}

// The view joins the document of its creation context, which the dialog
// manager does not pass on.
int CFormView::OnCreate(LPCREATESTRUCT) {
  if (m_pCreateContext && m_pCreateContext->m_pCurrentDoc) m_pCreateContext->m_pCurrentDoc->AddView(this);
  return 0;
}

void CFormView::OnInitialUpdate() {
  UpdateData(FALSE);
  CView::OnInitialUpdate();
}

// The frame's accelerators first, then the dialog keys of the form.
BOOL CFormView::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) return FALSE;
  CFrameWnd* frame = GetParentFrame();
  if (frame && frame->PreTranslateMessage(pMsg)) return TRUE;
  return ::IsDialogMessage(m_hWnd, pMsg);
}
