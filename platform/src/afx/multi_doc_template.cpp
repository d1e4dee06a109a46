// CMultiDocTemplate: a document of its own for every File New or Open, in
// a new child frame of the main window; the template's menu and
// accelerators for those children; walking a template's documents.
#include <algorithm>

#include "afx/afxmdi.h"
#include "afx/afxres.h"
#include "afx/afxview.h"
#include "afx_internal.h"

IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

// A position is the index of the next document plus one.
POSITION CDocTemplate::GetFirstDocPosition() const {
  return GetDocuments().empty() ? nullptr : reinterpret_cast<POSITION>(uintptr_t{1});
}

CDocument* CDocTemplate::GetNextDoc(POSITION& rPos) const {
  std::vector<CDocument*> docs = GetDocuments();
  size_t index = reinterpret_cast<uintptr_t>(rPos);
  if (index == 0 || index > docs.size()) {
    rPos = nullptr;
    return nullptr;
  }
  rPos = index < docs.size() ? reinterpret_cast<POSITION>(uintptr_t{index + 1}) : nullptr;
  return docs[index - 1];
}

CMultiDocTemplate::CMultiDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass,
                                     const CRuntimeClass* pFrameClass, const CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass) {}

CMultiDocTemplate::~CMultiDocTemplate() {
  // Documents still open at the end go with their template.
  while (!m_docList.empty()) {
    CDocument* pDoc = m_docList.back();
    RemoveDocument(pDoc);
    delete pDoc;
  }
  if (m_hMenuShared && ::IsMenu(m_hMenuShared)) ::DestroyMenu(m_hMenuShared);
}

void CMultiDocTemplate::LoadTemplate() {
  CDocTemplate::LoadTemplate();
  HINSTANCE hRes = AfxGetResourceHandle();
  if (!m_hMenuShared) m_hMenuShared = AfxLoadMenu(hRes, MAKEINTRESOURCE(m_nIDResource));
  if (!m_hAccelTable) m_hAccelTable = ::LoadAccelerators(hRes, MAKEINTRESOURCE(m_nIDResource));
}

void CMultiDocTemplate::AddDocument(CDocument* pDoc) {
  if (!pDoc) return;
  CDocTemplate::AddDocument(pDoc);
  if (std::find(m_docList.begin(), m_docList.end(), pDoc) == m_docList.end()) m_docList.push_back(pDoc);
}

void CMultiDocTemplate::RemoveDocument(CDocument* pDoc) {
  CDocTemplate::RemoveDocument(pDoc);
  m_docList.erase(std::remove(m_docList.begin(), m_docList.end(), pDoc), m_docList.end());
}

std::vector<CDocument*> CMultiDocTemplate::GetDocuments() const { return m_docList; }

void CMultiDocTemplate::SetDefaultTitle(CDocument* pDocument) {
  CString title;
  if (!GetDocString(title, docName)) title.LoadString(AFX_IDS_UNTITLED);
  char number[16];
  wsprintf(number, "%u", m_nUntitledCount + 1);
  pDocument->SetTitle(title + number);
}

CDocument* CMultiDocTemplate::OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible) {
  CDocument* pDoc = CreateNewDocument();
  if (!pDoc) {
    AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
    return nullptr;
  }
  // The document must outlive a frame that fails to come up.
  BOOL bAutoDelete = pDoc->m_bAutoDelete;
  pDoc->m_bAutoDelete = FALSE;
  CFrameWnd* pFrame = CreateNewFrame(pDoc, nullptr);
  pDoc->m_bAutoDelete = bAutoDelete;
  if (!pFrame) {
    AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
    delete pDoc;
    return nullptr;
  }
  HWND hFrame = pFrame->m_hWnd;
  // A document that fails to start goes, with its frame.
  auto give_up = [&]() {
    pDoc->m_bAutoDelete = FALSE;
    if (::IsWindow(hFrame)) ::DestroyWindow(hFrame);
    delete pDoc;
    return nullptr;
  };
  if (!lpszPathName) {
    SetDefaultTitle(pDoc);
    if (!pDoc->OnNewDocument()) return give_up();
    ++m_nUntitledCount;
  } else {
    if (!pDoc->OnOpenDocument(lpszPathName)) return give_up();
    pDoc->SetPathName(lpszPathName);
  }
  InitialUpdateFrame(pFrame, pDoc, bMakeVisible);
  return pDoc;
}
