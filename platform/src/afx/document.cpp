// CDocument: its views, title and path, and new, open, save and close
// through Serialize.
#include <algorithm>

#include "afx/afxarch.h"
#include "afx/afxdoc.h"
#include "afx/afxfile.h"
#include "afx/afxres.h"
#include "afx/afxview.h"
#include "afx_internal.h"
#include "win/dosrt.h"

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
ON_COMMAND(ID_FILE_SAVE, OnFileSave)
ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

CDocument::~CDocument() {
  // Views that outlive their document forget it.
  for (CView* v : m_viewList) v->m_pDocument = nullptr;
  m_viewList.clear();
  if (m_pDocTemplate) m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCSTR lpszTitle) {
  m_strTitle = lpszTitle ? lpszTitle : "";
  for (CView* v : m_viewList) {
    if (CFrameWnd* frame = v->GetParentFrame()) frame->OnUpdateFrameTitle(TRUE);
  }
}

void CDocument::SetPathName(LPCSTR lpszPathName, BOOL bAddToMRU) {
  m_strPathName = lpszPathName ? lpszPathName : "";
  // The title is the file name of the path.
  int start = 0;
  for (int i = 0; i < m_strPathName.GetLength(); ++i) {
    char c = m_strPathName[i];
    if (c == '\\' || c == '/' || c == ':') start = i + 1;
  }
  SetTitle(m_strPathName.Mid(start));
  if (bAddToMRU && AfxGetApp()) AfxGetApp()->AddToRecentFileList(m_strPathName);
}

void CDocument::AddView(CView* pView) {
  if (!pView || std::find(m_viewList.begin(), m_viewList.end(), pView) != m_viewList.end()) return;
  m_viewList.push_back(pView);
  pView->m_pDocument = this;
}

void CDocument::RemoveView(CView* pView) {
  auto it = std::find(m_viewList.begin(), m_viewList.end(), pView);
  if (it == m_viewList.end()) return;
  m_viewList.erase(it);
  pView->m_pDocument = nullptr;
  // The document goes with its last view, unless it is being closed or
  // kept on purpose.
  if (m_viewList.empty() && m_bAutoDelete) OnCloseDocument();
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint) {
  // A copy: an update may close a view.
  std::vector<CView*> views = m_viewList;
  for (CView* v : views) {
    if (v != pSender && std::find(m_viewList.begin(), m_viewList.end(), v) != m_viewList.end())
      v->OnUpdate(pSender, lHint, pHint);
  }
}

void CDocument::DeleteContents() {}

BOOL CDocument::OnNewDocument() {
  DeleteContents();
  m_strPathName.Empty();
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCSTR lpszPathName) {
  CFile file;
  CFileException fe;
  if (!file.Open(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &fe)) {
    ReportSaveLoadException(lpszPathName, &fe, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
    return FALSE;
  }
  DeleteContents();
  SetModifiedFlag(TRUE);  // dirty while loading
  try {
    CArchive ar(&file, CArchive::load);
    Serialize(ar);
    ar.Close();
  } catch (CException* e) {
    AfxExceptionLink link(e);
    file.Abort();
    DeleteContents();
    ReportSaveLoadException(lpszPathName, e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
    return FALSE;
  }
  file.Close();
  SetModifiedFlag(FALSE);
  return TRUE;
}

namespace {
// The directory part of a DOS path, with its last backslash or colon.
CString DirectoryOf(LPCSTR path) {
  CString p(path);
  int cut = p.ReverseFind('\\');
  if (cut < 0) cut = p.ReverseFind(':');
  return cut < 0 ? CString() : p.Left(cut + 1);
}

// Puts a newly written file in the place of the document's file. A DOS
// rename never replaces a file, so the old one steps aside first and comes
// back when the new one cannot take its place.
BOOL ReplaceWithNewFile(LPCSTR target, LPCSTR written, LPCSTR aside) {
  bool had_old = _access(target, 0) == 0;
  _unlink(aside);
  if (had_old && _rename(target, aside) != 0) return FALSE;
  if (_rename(written, target) != 0) {
    if (had_old) _rename(aside, target);
    return FALSE;
  }
  if (had_old) _unlink(aside);
  return TRUE;
}
}  // namespace

// The document is written to a new file beside its own, which takes the
// old file's place only once it is written whole: a save that fails part
// way (a full disk, a write error) leaves the old file as it was.
BOOL CDocument::OnSaveDocument(LPCSTR lpszPathName) {
  CString dir = DirectoryOf(lpszPathName);
  CString written = dir + "~DOCSAVE.$$$";
  CString aside = dir + "~DOCSAVE.OLD";
  CFile file;
  CFileException fe;
  if (!file.Open(written, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive, &fe)) {
    ReportSaveLoadException(lpszPathName, &fe, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
    return FALSE;
  }
  try {
    CArchive ar(&file, CArchive::store);
    Serialize(ar);
    ar.Close();
    file.Close();
  } catch (CException* e) {
    AfxExceptionLink link(e);
    file.Abort();
    _unlink(written);
    ReportSaveLoadException(lpszPathName, e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
    return FALSE;
  }
  if (!ReplaceWithNewFile(lpszPathName, written, aside)) {
    _unlink(written);
    CFileException denied(CFileException::accessDenied);
    ReportSaveLoadException(lpszPathName, &denied, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
    return FALSE;
  }
  SetModifiedFlag(FALSE);
  return TRUE;
}

void CDocument::OnCloseDocument() {
  // The frames go first (their views leave the list as they are destroyed),
  // then the contents, then the document itself.
  BOOL bAutoDelete = m_bAutoDelete;
  m_bAutoDelete = FALSE;
  while (!m_viewList.empty()) {
    CView* v = m_viewList.front();
    CFrameWnd* frame = v->GetParentFrame();
    HWND hFrame = frame ? frame->m_hWnd : v->m_hWnd;
    RemoveView(v);
    if (hFrame && ::IsWindow(hFrame)) ::DestroyWindow(hFrame);
  }
  m_bAutoDelete = bAutoDelete;
  DeleteContents();
  if (m_bAutoDelete) delete this;
}

BOOL CDocument::SaveModified() {
  if (!IsModified()) return TRUE;
  CString name = m_strPathName;
  if (name.IsEmpty()) name = m_strTitle;
  if (name.IsEmpty()) name.LoadString(AFX_IDS_UNTITLED);
  CString prompt;
  AfxFormatString1(prompt, AFX_IDP_ASK_TO_SAVE, name);
  switch (AfxMessageBox(prompt, MB_YESNOCANCEL, AFX_IDP_ASK_TO_SAVE)) {
    case IDCANCEL:
      return FALSE;
    case IDYES:
      return DoFileSave();
    default:
      return TRUE;
  }
}

BOOL CDocument::CanCloseFrame(CFrameWnd* pFrame) {
  // Another frame still showing the document keeps it open.
  for (CView* v : m_viewList) {
    CFrameWnd* other = v->GetParentFrame();
    if (other && other != pFrame) return TRUE;
  }
  return SaveModified();
}

void CDocument::ReportSaveLoadException(LPCSTR lpszPathName, CException*, BOOL, UINT nIDPDefault) {
  CString prompt;
  AfxFormatString1(prompt, nIDPDefault, lpszPathName ? lpszPathName : "");
  AfxMessageBox(prompt, MB_ICONEXCLAMATION, nIDPDefault);
}

BOOL CDocument::DoSave(LPCSTR lpszPathName, BOOL bReplace) {
  CString newName = lpszPathName ? lpszPathName : "";
  if (newName.IsEmpty()) {
    newName = m_strPathName;
    if (bReplace && newName.IsEmpty()) {
      newName = m_strTitle;
      CString ext;
      if (m_pDocTemplate && m_pDocTemplate->GetDocString(ext, CDocTemplate::filterExt) && !ext.IsEmpty() &&
          newName.Find('.') < 0)
        newName += ext;
    }
    CWinApp* app = AfxGetApp();
    if (!app || !app->DoPromptFileName(newName, AFX_IDS_SAVEFILE, 0, FALSE, m_pDocTemplate)) return FALSE;
  }
  if (!OnSaveDocument(newName)) return FALSE;
  if (bReplace) SetPathName(newName);
  return TRUE;
}

BOOL CDocument::DoFileSave() {
  // The one-blank path is a document that has no file of its own yet.
  CString path = m_strPathName;
  path.TrimRight();
  return DoSave(path.IsEmpty() ? nullptr : static_cast<LPCSTR>(m_strPathName));
}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
