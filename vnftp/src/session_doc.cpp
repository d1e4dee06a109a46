// The session document's fields, defaults and title.
#include "session_doc.h"

#include "program_state.h"
#include "win/dosrt.h"

IMPLEMENT_DYNCREATE(CVnftpDoc, CDocument)

CVnftpDoc* CurrentSession() { return Program().session; }

CVnftpDoc::CVnftpDoc() {
  // The newest document becomes the current one. The destructor clears the pointer only while it
  // still names this object, so a newer document is not lost.
  Program().session = this;
  ResetSession();
  m_bConnectCancelled = 0;
  SetModifiedFlag(TRUE);
}

CVnftpDoc::~CVnftpDoc() {
  // A stored handle can outlive its window, so it is tested before the window is destroyed.
  if (m_hScratchList && IsWindow(m_hScratchList)) ::DestroyWindow(m_hScratchList);
  m_hScratchList = 0;
  if (Program().session == this) Program().session = nullptr;
}

void CVnftpDoc::ResetSession() {
  m_bSaveWithoutAsking = 0;
  m_nTransferType = FTPTYPE_ASCII;
  m_bProtocolLogShown = 0;
  m_bListingShown = 0;
  m_bWarning = 1;
  m_bAutoRefresh = 1;
  m_bPrompt = 1;
  m_rcProtocolLog = RECT{0, -1, -1, 0};
  m_rcListing = RECT{0, -1, -1, 0};
  // Emptied first, since a second reset would otherwise add the default pattern again.
  m_localFilters.RemoveAll();
  m_localFilters.AddTail("*.*");
  m_remoteFilters.RemoveAll();
  m_remoteFilters.AddTail("*");
  m_strAsciiExtensions = "txt\r\ndoc\r\nasc";
  m_strBinaryExtensions = "exe\r\ncom\r\nbin";
  m_strHost.Empty();
  m_strUser.Empty();
  m_strPassword.Empty();
  m_strPort = "21";
  m_strAccount.Empty();
  m_bAutoRun = 0;
  char directory[260];
  m_strLocalDir = _getcwd(directory, sizeof directory) ? directory : "";
  m_strRemoteDir.Empty();
  m_nHostType = kHostOther;
  m_nTranslateDirection = 1003;
  m_bLocalFilter = 0;
  m_bRemoteFilter = 0;
  m_bTypeByExtension = 0;
  m_bTranslateNames = 0;
  m_bLocalLongList = 1;
  m_bRemoteLongList = 1;
  m_bListNormal = 1;
  m_bListReadOnly = 1;
  m_bListArchive = 1;
  m_bListHidden = 0;
  m_bListSystem = 0;
  m_bStatusBarShown = 1;
  m_bToolBarShown = 1;
  m_bLayoutChanged = 0;
  m_nConnection = kNotConnected;
  m_nState = kStateNothing;
  m_bReady = 1;
  // A copy, as is the edit mode below: both must stand in Program() before the document is made,
  // and later changes there do not reach it.
  m_hFtp = Program().handle;
  m_nLocalListId = IDC_LONG_LIST;
  m_nRemoteListId = IDC_LONG_LIST;
  m_bEditMode = Program().edit_mode;
  m_strScript.Empty();
  m_strPromptedPassword.Empty();
  m_strPromptedUser.Empty();
  m_strPromptedAccount.Empty();
}

BOOL CVnftpDoc::OnNewDocument() {
  // A new session keeps the object and its defaults; the framework's own
  // new-document step only clears the path and the modified flag.
  return CDocument::OnNewDocument();
}

// With host "alpha", both "Session one" and "Session" become "Session alpha". The first word
// survives, so a repeated call replaces the old host instead of adding another.
void CVnftpDoc::SetHostTitle() {
  CString title = GetTitle();
  int blank = title.Find(' ');
  CString first = blank >= 0 ? title.Left(blank + 1) : title + " ";
  SetTitle(first + m_strHost);
}
