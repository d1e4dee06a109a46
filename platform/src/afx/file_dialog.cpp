// CFileDialog: COMMDLG's file dialogs as framework dialogs, and the
// application's prompt for a document's file name (File Open, Save As).
#include <cstring>

#include "afx/afxdlgs.h"
#include "afx/afxdoc.h"
#include "afx/afxres.h"
#include "afx_internal.h"

// Runs the common file dialogs with a hook that attaches the CFileDialog object to the dialog
// window and sends its messages through the object's map. The constructor fills m_ofn with
// pointers into the object's own buffers, DoModal runs the dialog, and the Get calls then take the
// chosen path apart. DoPromptFileName sits on top: it builds the filter from the document
// templates and returns the path.
IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt, LPCSTR lpszFileName, DWORD dwFlags, LPCSTR lpszFilter,
                         CWnd* pParentWnd)
    : CDialog(UINT(0), pParentWnd), m_bOpenFileDialog(bOpenFileDialog) {
  memset(&m_ofn, 0, sizeof m_ofn);
  memset(m_szFileName, 0, sizeof m_szFileName);
  memset(m_szFileTitle, 0, sizeof m_szFileTitle);
  m_ofn.lStructSize = sizeof m_ofn;
  m_ofn.hInstance = AfxGetResourceHandle();  // a template of OFN_ENABLETEMPLATE comes from there
  // m_ofn points into this object, so a plain copy of the object would still refer to the buffers
  // of the first one.
  m_ofn.lpstrFile = m_szFileName;
  m_ofn.nMaxFile = sizeof m_szFileName;
  m_ofn.lpstrFileTitle = m_szFileTitle;
  m_ofn.nMaxFileTitle = sizeof m_szFileTitle;
  m_ofn.Flags = dwFlags | OFN_ENABLEHOOK;
  m_ofn.lpfnHook = &AfxFileHookProc;
  if (lpszDefExt) {
    m_strDefExt = lpszDefExt;
    m_ofn.lpstrDefExt = m_strDefExt;
  }
  // A name longer than the buffer is cut to fit, with its ending zero kept.
  if (lpszFileName) lstrcpyn(m_szFileName, lpszFileName, sizeof m_szFileName);
  if (lpszFilter) {
    // COMMDLG wants zero-separated strings ended by an empty one, so "Text|*.txt" becomes Text,
    // zero, *.txt, zero, zero. The pointer is taken after the last push_back, since growth can
    // move the data.
    for (const char* p = lpszFilter; *p; ++p) m_filter.push_back(*p == '|' ? '\0' : *p);
    m_filter.push_back('\0');
    m_filter.push_back('\0');
    m_ofn.lpstrFilter = m_filter.data();
  }
}

UINT CFileDialog::AfxFileHookProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Registering the same string again gives the same number, so this is a lookup on later calls.
  const UINT fileOK = ::RegisterWindowMessage(FILEOKSTRING);
  CFileDialog* pDlg = dynamic_cast<CFileDialog*>(AfxAttachOnFirstMessage(hWnd));
  if (!pDlg) return 0;
  if (message == WM_INITDIALOG) return UINT(pDlg->OnInitDialog());
  // A nonzero answer makes COMMDLG refuse the name and keep the dialog open.
  if (message == fileOK) return UINT(pDlg->OnFileNameOK());
  LRESULT r = AfxCallWndProc(pDlg, hWnd, message, wParam, lParam);
  // Zero hands the message on to COMMDLG's own handling. The object is compared first, because a
  // handler may have destroyed it and m_bDefaulted could then not be read.
  if (CWnd::FromHandlePermanent(hWnd) != pDlg || pDlg->m_bDefaulted) return 0;
  ::SetWindowLong(hWnd, DWL_MSGRESULT, static_cast<LONG>(r));
  if (message == WM_CTLCOLOR) return UINT(r);
  return 1;
}

int CFileDialog::DoModal() {
  if (!m_ofn.hwndOwner) {
    CWnd* owner = m_pParentWnd;
    CWinApp* app = AfxGetApp();
    if (!owner && app) owner = app->m_pMainWnd;
    m_ofn.hwndOwner = owner ? owner->m_hWnd : 0;
  }
  AfxTaskState& state = AfxGetTaskState();
  CWnd* savedInit = state.pWndInit;
  // The first message of the new window attaches it to the object named here. The earlier value is
  // put back afterwards, so that nested window creation works.
  state.pWndInit = this;
  BOOL chosen = m_bOpenFileDialog ? ::GetOpenFileName(&m_ofn) : ::GetSaveFileName(&m_ofn);
  state.pWndInit = savedInit;
  if (m_hWnd) Detach();
  return chosen ? IDOK : IDCANCEL;
}

BOOL CFileDialog::OnInitDialog() { return CDialog::OnInitDialog(); }
// The button goes on to COMMDLG, which checks the name and ends the dialog itself; CDialog's OnOK
// would call EndDialog directly.
void CFileDialog::OnOK() { Default(); }
void CFileDialog::OnCancel() { Default(); }
BOOL CFileDialog::OnFileNameOK() { return FALSE; }

CString CFileDialog::GetPathName() const { return m_ofn.lpstrFile ? m_ofn.lpstrFile : ""; }

CString CFileDialog::GetFileName() const {
  CString path = GetPathName();
  int slash = path.ReverseFind('\\');
  int colon = path.ReverseFind(':');
  // The later separator wins: C:\DOCS\A.TXT has its last backslash at 7 and gives A.TXT, and
  // C:A.TXT has only the colon at 1 and gives the same.
  int at = slash > colon ? slash : colon;
  return at < 0 ? path : path.Mid(at + 1);
}

CString CFileDialog::GetFileExt() const {
  CString name = GetFileName();
  // Only the last dot counts: A.B.TXT has the extension TXT, and GetFileTitle gives A.B.
  int dot = name.ReverseFind('.');
  return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const {
  CString name = GetFileName();
  int dot = name.ReverseFind('.');
  return dot < 0 ? name : name.Left(dot);
}

BOOL CFileDialog::GetReadOnlyPref() const { return (m_ofn.Flags & OFN_READONLY) != 0; }

namespace {

// "Name (*.ft)" and "*.ft" of a template that has both, as a "|" pair.
void AppendTemplateFilter(CString& filter, CDocTemplate* pTemplate, CString* defaultExt) {
  CString name, ext;
  if (!pTemplate || !pTemplate->GetDocString(name, CDocTemplate::filterName) || name.IsEmpty() ||
      !pTemplate->GetDocString(ext, CDocTemplate::filterExt) || ext.IsEmpty())
    return;
  // The first template with an extension supplies the default one, without its dot, as COMMDLG
  // expects: ".txt" becomes "txt".
  if (defaultExt && defaultExt->IsEmpty()) *defaultExt = ext[0] == '.' ? ext.Mid(1) : ext;
  filter += name;
  filter += "|*";
  filter += ext[0] == '.' ? ext : "." + ext;
  filter += "|";
}

}  // namespace

BOOL CWinApp::DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                               CDocTemplate* pTemplate) {
  CString filter, defaultExt;
  if (pTemplate) {
    AppendTemplateFilter(filter, pTemplate, &defaultExt);
  } else {
    for (CDocTemplate* t : AfxGetTaskState().templates) AppendTemplateFilter(filter, t, &defaultExt);
  }
  CString all;
  all.LoadString(AFX_IDS_ALLFILTER);
  filter += all;
  // The closing pair of bars ends the list after the all-files entry.
  filter += "|*.*||";
  CFileDialog dlg(bOpenFileDialog, defaultExt.IsEmpty() ? nullptr : static_cast<LPCSTR>(defaultExt), fileName,
                  (bOpenFileDialog ? OFN_HIDEREADONLY : OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT) | lFlags, filter);
  CString title;
  title.LoadString(nIDSTitle);
  // COMMDLG keeps only this pointer, so title must live until DoModal returns.
  dlg.m_ofn.lpstrTitle = title;
  // On cancel or failure fileName is left as the caller passed it.
  if (dlg.DoModal() != IDOK) return FALSE;
  fileName = dlg.GetPathName();
  return TRUE;
}
