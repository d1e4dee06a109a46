// Document templates: the document string, making documents and their
// frames, and the single-document form that reuses its one document.
#include "afx/afxdoc.h"
#include "afx/afxres.h"
#include "afx/afxview.h"
#include "afx_internal.h"

// Builds documents and their frames from runtime classes, and links each document back to its
// template through m_pDocTemplate. OpenDocumentFile drives the single-document case: it prompts
// for the held document or makes one, finds or makes a frame, fills the document, then runs the
// first update. GetDocString reads only what LoadTemplate has stored, so LoadTemplate has to run
// first. The link is undone from either end, by the document's destructor or by the template's.
IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
                           const CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass) {}

CDocTemplate::~CDocTemplate() = default;

void CDocTemplate::LoadTemplate() {
  // An empty string counts as not loaded, so a failed load is tried again at the next call.
  if (m_strDocStrings.IsEmpty()) m_strDocStrings.LoadString(m_nIDResource);
}

// The pieces are separated by newlines and counted from 0. With "Main\nNote\nNotes" and index 2,
// start goes 0, 5, 10 and the result is "Notes". A missing piece and an empty one both give FALSE
// with rString empty.
BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const {
  rString.Empty();
  int start = 0;
  for (int i = 0; i < static_cast<int>(index); ++i) {
    int nl = m_strDocStrings.Mid(start).Find('\n');
    if (nl < 0) return FALSE;
    start += nl + 1;
  }
  CString rest = m_strDocStrings.Mid(start);
  int nl = rest.Find('\n');
  rString = nl < 0 ? rest : rest.Left(nl);
  return !rString.IsEmpty();
}

CDocument* CDocTemplate::CreateNewDocument() {
  if (!m_pDocClass) return nullptr;
  CDocument* pDoc = dynamic_cast<CDocument*>(m_pDocClass->CreateObject());
  if (pDoc) AddDocument(pDoc);
  return pDoc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther) {
  if (!m_pFrameClass) return nullptr;
  // The context lives on this stack frame, so its address is good only until LoadFrame returns.
  CCreateContext context;
  context.m_pCurrentFrame = pOther;
  context.m_pCurrentDoc = pDoc;
  context.m_pNewViewClass = m_pViewClass;
  context.m_pNewDocTemplate = this;
  CObject* object = m_pFrameClass->CreateObject();
  CFrameWnd* pFrame = dynamic_cast<CFrameWnd*>(object);
  if (!pFrame) {
    delete object;
    return nullptr;
  }
  // A frame whose window failed has deleted itself when its window was made.
  if (!pFrame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) return nullptr;
  return pFrame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible) {
  if (pFrame) pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

void CDocTemplate::AddDocument(CDocument* pDoc) {
  if (pDoc) pDoc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* pDoc) {
  // A document that has since moved to another template keeps that newer link.
  if (pDoc && pDoc->m_pDocTemplate == this) pDoc->m_pDocTemplate = nullptr;
}

// Stops at the first document whose prompt is cancelled or whose save fails; those already saved
// stay saved.
BOOL CDocTemplate::SaveAllModified() {
  for (CDocument* pDoc : GetDocuments()) {
    if (!pDoc->SaveModified()) return FALSE;
  }
  return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL) {
  // Closing may delete the document, whose destructor calls RemoveDocument, so the loop must not
  // walk a list that this call changes.
  for (CDocument* pDoc : GetDocuments()) pDoc->OnCloseDocument();
}

// ---- One document ------------------------------------------------------------------
CSingleDocTemplate::CSingleDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass,
                                       const CRuntimeClass* pFrameClass, const CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass) {}

CSingleDocTemplate::~CSingleDocTemplate() {
  if (m_pOnlyDoc) {
    CDocument* pDoc = m_pOnlyDoc;
    // Unlinking comes before the delete, so that the document's destructor does not call back into
    // a template being destroyed. The local copy is needed because this call clears m_pOnlyDoc.
    RemoveDocument(pDoc);
    delete pDoc;
  }
}

void CSingleDocTemplate::AddDocument(CDocument* pDoc) {
  CDocTemplate::AddDocument(pDoc);
  m_pOnlyDoc = pDoc;
}

void CSingleDocTemplate::RemoveDocument(CDocument* pDoc) {
  CDocTemplate::RemoveDocument(pDoc);
  if (m_pOnlyDoc == pDoc) m_pOnlyDoc = nullptr;
}

std::vector<CDocument*> CSingleDocTemplate::GetDocuments() const {
  if (!m_pOnlyDoc) return {};
  return {m_pOnlyDoc};
}

void CSingleDocTemplate::SetDefaultTitle(CDocument* pDocument) {
  CString title;
  if (!GetDocString(title, docName)) title.LoadString(AFX_IDS_UNTITLED);
  pDocument->SetTitle(title);
}

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible) {
  CDocument* pDoc = m_pOnlyDoc;
  CFrameWnd* pFrame = nullptr;
  bool created = false;
  if (pDoc) {
    // The one document is reused: what it holds goes through its prompt.
    if (!pDoc->SaveModified()) return nullptr;
    if (!pDoc->GetViews().empty()) pFrame = pDoc->GetViews().front()->GetParentFrame();
  } else {
    pDoc = CreateNewDocument();
    if (!pDoc) {
      AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
      return nullptr;
    }
    created = true;
  }
  if (!pFrame) {
    // The document must outlive a frame that fails to come up.
    BOOL bAutoDelete = pDoc->m_bAutoDelete;
    // With the flag set, the last view leaving through RemoveView would close and delete the
    // document, and the lines below would use a dead pointer.
    pDoc->m_bAutoDelete = FALSE;
    pFrame = CreateNewFrame(pDoc, nullptr);
    pDoc->m_bAutoDelete = bAutoDelete;
    if (!pFrame) {
      AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
      // Only a document made in this call is deleted; a reused one stays with the template.
      if (created) delete pDoc;
      return nullptr;
    }
  }
  if (!lpszPathName) {
    SetDefaultTitle(pDoc);
    if (!pDoc->OnNewDocument()) {
      // A new document's frame is taken down again, while a reused document keeps the frame it
      // had.
      if (created) ::DestroyWindow(pFrame->m_hWnd);
      return nullptr;
    }
  } else {
    if (!pDoc->OnOpenDocument(lpszPathName)) {
      if (created) ::DestroyWindow(pFrame->m_hWnd);
      return nullptr;
    }
    // The path is set only after a successful load, and it also replaces the title with the file
    // name.
    pDoc->SetPathName(lpszPathName);
  }
  CWinApp* app = AfxGetApp();
  // The first frame becomes the main window only when the application has none yet.
  if (app && created && !app->m_pMainWnd) app->m_pMainWnd = pFrame;
  InitialUpdateFrame(pFrame, pDoc, bMakeVisible);
  return pDoc;
}
