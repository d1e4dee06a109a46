// The application's documents: its templates, File New, Open and Exit,
// and the prompts for every document at close and end of session.
#include "afx/afxdoc.h"
#include "afx/afxframe.h"
#include "afx/afxres.h"
#include "afx_internal.h"

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

void AfxDeleteDocTemplates() {
  auto& templates = AfxGetTaskState().templates;
  std::list<CDocTemplate*> doomed;
  doomed.swap(templates);
  for (CDocTemplate* t : doomed) delete t;
}

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) {
  if (!pTemplate) return;
  pTemplate->LoadTemplate();
  AfxGetTaskState().templates.push_back(pTemplate);
}

void CWinApp::OnFileNew() {
  auto& templates = AfxGetTaskState().templates;
  if (templates.empty()) return;
  // With one template there is no choice of kind to make.
  templates.front()->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen() {
  CString name;
  if (!DoPromptFileName(name, AFX_IDS_OPENFILE, OFN_FILEMUSTEXIST, TRUE, nullptr)) return;
  OpenDocumentFile(name);
}

void CWinApp::OnAppExit() {
  if (m_pMainWnd && m_pMainWnd->m_hWnd) m_pMainWnd->SendMessage(WM_CLOSE);
}

CDocument* CWinApp::OpenDocumentFile(LPCSTR lpszFileName) {
  auto& templates = AfxGetTaskState().templates;
  if (templates.empty() || !lpszFileName) return nullptr;
  CDocument* pDoc = templates.front()->OpenDocumentFile(lpszFileName);
  return pDoc;
}

BOOL CWinApp::SaveAllModified() {
  for (CDocTemplate* t : AfxGetTaskState().templates) {
    if (!t->SaveAllModified()) return FALSE;
  }
  return TRUE;
}

void CWinApp::CloseAllDocuments(BOOL bEndSession) {
  std::list<CDocTemplate*> templates = AfxGetTaskState().templates;
  for (CDocTemplate* t : templates) t->CloseAllDocuments(bEndSession);
}
