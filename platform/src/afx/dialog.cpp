// CDialog: modal and modeless dialogs from templates, their procedure
// feeding the object's map, OK and Cancel, focus moves and UpdateData.
#include "afx/afxdlg.h"
#include "afx_internal.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)
IMPLEMENT_DYNAMIC(CUserException, CException)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCE(nIDTemplate)), m_pParentWnd(pParentWnd) {}

CDialog::CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd) : m_pParentWnd(pParentWnd) {
  if (lpszTemplateName && !IS_INTRESOURCE(lpszTemplateName)) {
    m_strTemplateName = lpszTemplateName;
    m_lpszTemplateName = m_strTemplateName;
  } else {
    m_lpszTemplateName = lpszTemplateName;
  }
}

CDialog::~CDialog() = default;

namespace {

HWND OwnerOf(CWnd* pParentWnd) {
  if (pParentWnd) return pParentWnd->m_hWnd;
  CWinApp* app = AfxGetApp();
  return app && app->m_pMainWnd ? app->m_pMainWnd->m_hWnd : 0;
}

}  // namespace

BOOL CDialog::AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CDialog* pDlg = dynamic_cast<CDialog*>(AfxAttachOnFirstMessage(hWnd));
  if (!pDlg) return FALSE;
  if (message == WM_INITDIALOG) return pDlg->OnInitDialog();
  if (message == WM_NCDESTROY) {
    AfxCallWndProc(pDlg, hWnd, message, wParam, lParam);
    return FALSE;  // the dialog manager ends the window
  }
  LRESULT r = AfxCallWndProc(pDlg, hWnd, message, wParam, lParam);
  // A handler may have destroyed the dialog and its object with it.
  if (CWnd::FromHandlePermanent(hWnd) != pDlg || pDlg->m_bDefaulted) return FALSE;
  ::SetWindowLong(hWnd, DWL_MSGRESULT, static_cast<LONG>(r));
  if (message == WM_CTLCOLOR) return static_cast<BOOL>(r);
  return TRUE;
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  m_bDefaulted = FALSE;
  LRESULT r = 0;
  if (OnWndMsg(message, wParam, lParam, &r)) return r;
  m_bDefaulted = TRUE;
  r = 0;
  if (message == WM_CTLCOLOR && AfxDialogCtlColor(wParam, lParam, &r)) m_bDefaulted = FALSE;
  return r;
}

// The colours of SetDialogBkColor for the dialog, its statics and buttons.
BOOL AfxDialogCtlColor(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  COLORREF bk = 0, text = 0;
  int type = HIWORD(lParam);
  if (!AfxGetDialogColors(&bk, &text) ||
      !(type == CTLCOLOR_DLG || type == CTLCOLOR_STATIC || type == CTLCOLOR_BTN || type == CTLCOLOR_MSGBOX))
    return FALSE;
  AfxTaskState& state = AfxGetTaskState();
  if (!state.dlgBrush || state.dlgBrushColor != bk) {
    if (state.dlgBrush) ::DeleteObject(state.dlgBrush);
    state.dlgBrush = ::CreateSolidBrush(bk);
    state.dlgBrushColor = bk;
  }
  ::SetBkColor(static_cast<HDC>(wParam), bk);
  ::SetTextColor(static_cast<HDC>(wParam), text);
  *pResult = state.dlgBrush;
  return TRUE;
}

// What the map leaves goes back to the dialog manager's defaults.
LRESULT CDialog::DefWindowProc(UINT, WPARAM, LPARAM) {
  m_bDefaulted = TRUE;
  return 0;
}

int CDialog::DoModal() {
  AfxTaskState& state = AfxGetTaskState();
  CWnd* savedInit = state.pWndInit;
  state.pWndInit = this;
  int result = ::DialogBoxParam(AfxGetResourceHandle(), m_lpszTemplateName, OwnerOf(m_pParentWnd), &AfxDlgProc, 0);
  state.pWndInit = savedInit;
  if (m_hWnd) Detach();
  return result;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) { return Create(MAKEINTRESOURCE(nIDTemplate), pParentWnd); }

BOOL CDialog::Create(LPCSTR lpszTemplateName, CWnd* pParentWnd) {
  if (pParentWnd) m_pParentWnd = pParentWnd;
  AfxTaskState& state = AfxGetTaskState();
  CWnd* savedInit = state.pWndInit;
  state.pWndInit = this;
  HWND hWnd = ::CreateDialogParam(AfxGetResourceHandle(), lpszTemplateName, OwnerOf(m_pParentWnd), &AfxDlgProc, 0);
  state.pWndInit = savedInit;
  // A dialog that failed after its object was attached has run
  // PostNcDestroy, which may have deleted the object: it is not touched.
  return hWnd != 0;
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::EndDialog(int nResult) { ::EndDialog(m_hWnd, nResult); }

void CDialog::NextDlgCtrl() const { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
void CDialog::PrevDlgCtrl() const { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 1, 0); }
void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
  if (pWndCtrl) ::SendMessage(m_hWnd, WM_NEXTDLGCTL, pWndCtrl->m_hWnd, 1);
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
  // Modeless dialogs take their keys (Tab, Enter, Esc, mnemonics) here;
  // a modal one's loop does it itself.
  if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) return FALSE;
  return ::IsDialogMessage(m_hWnd, pMsg);
}
