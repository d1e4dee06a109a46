// The main frame's end: closing (never while an operation runs), the end
// of the Windows session, and what the frame releases when destroyed.
#include "afx/afxres.h"
#include "main_frame.h"
#include "pane_views.h"
#include "program_state.h"
#include "session_doc.h"
#include "win/dosrt.h"

namespace {

// Whether the session counts as changed when the frame closes. The file
// comparison of the saved session comes with the session files; until
// then a session with a file of its own counts as changed when its flags
// say so.
bool HasChanges(CVnftpDoc* doc) { return doc->IsModified() || doc->m_bLayoutChanged; }

void EndConnection(CVnftpDoc* doc) {
  if (doc->m_nConnection == kLoggedIn) FTPCLOSECONNECTION(doc->m_hFtp, 5);
  if (doc->m_hFtp >= 0) FTPRELEASEHANDLE(doc->m_hFtp);
  if (Program().handle == doc->m_hFtp) Program().handle = -1;
  doc->m_hFtp = -1;
  doc->m_nConnection = kNotConnected;
}

}  // namespace

void CSplitWnd1::OnClose() {
  CVnftpDoc* doc = CurrentSession();
  if (!doc) {
    CFrameWnd::OnClose();
    return;
  }
  if (!doc->m_bReady || doc->m_bBatch) {
    AfxMessageBox(59180, MB_OK);
    return;
  }
  const CString& path = doc->GetPathName();
  bool reset = path == " ";
  if (!Program().new_session && !path.IsEmpty() && !reset) {
    struct _stat st;
    if (_stat(path, &st) != 0) {
      CString text;
      AfxFormatString1(text, 61321, path);
      if (AfxMessageBox(text, MB_OKCANCEL) != IDOK) return;
      doc->SetModifiedFlag(FALSE);
      CFrameWnd::OnClose();
      return;
    }
  }
  // A new session is not saved unless asked for: its save question comes
  // with the session files. The flags stand as they are.
  if (!doc->m_bBatch && doc->m_wNoticeParam != 101 && !Program().new_session && HasChanges(doc))
    doc->SetModifiedFlag(TRUE);
  _chdir(Program().start_directory);
  if (Program().new_session) doc->SetModifiedFlag(FALSE);
  CFrameWnd::OnClose();
}

void CSplitWnd1::OnDestroy() {
  FreePictures();
  if (CVnftpDoc* doc = CurrentSession()) EndConnection(doc);
  if (m_hMenuDefault) {
    ::SetMenu(m_hWnd, 0);
    ::DestroyMenu(m_hMenuDefault);
    m_hMenuDefault = 0;
  }
  CloseLog(0);
  CloseLog(1);
  if (m_pCommandEntry && ::IsWindow(m_pCommandEntry->m_hWnd)) m_pCommandEntry->DestroyWindow();
  m_pCommandEntry = nullptr;
  CFrameWnd::OnDestroy();
}

BOOL CSplitWnd1::OnQueryEndSession() {
  CVnftpDoc* doc = CurrentSession();
  if (doc && !Program().new_session && HasChanges(doc)) doc->SetModifiedFlag(TRUE);
  if (!CFrameWnd::OnQueryEndSession()) return FALSE;
  if (doc) EndConnection(doc);
  return TRUE;
}
