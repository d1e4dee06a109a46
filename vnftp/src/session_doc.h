// CVnftpDoc: the FTP client's one session per process - what a session file
// holds (connection settings, options, lists, layout) and the run-time state
// of the connection (FTPLINK handle, connection word, session state word,
// ready flag, counters of a multi-file operation, deferred message). Every
// part of the program reaches it through CurrentSession().
#pragma once

#include "afx/afxwin.h"
#include "ftplink/ftplink.h"

// Session state word.
enum SessionState : int {
  kStateNothing = 0,
  kStateIdle = 1,
  kStateConnecting = 2,
  kStateListFirst = 6,
  kStateListNext = 7,
  kStateReceiving = 8,
  kStateSending = 9,
  kStateReceivingList = 10,
  kStateDirListFirst = 11,
  kStateDirListDone = 12,
  kStateFailed = 13,
  kStateScriptLogin = 14,
  kStateNamesFirst = 15,
  kStateFinished = 16,
  kStateDeleting = 17,
  kStateDirWindow = 18,
  kStateLsWindow = 19,
  kStateDirListNext = 20,
  kStateCheckFirst = 21,
  kStateCheckNext = 22,
  kStateStopped = 24,
  kStateGoOn = 25,
  kStateNamesNext = 26,
};

// Connection word.
enum ConnectionWord : int { kNotConnected = 0, kLoggedIn = 1, kConnecting = 2, kLoginAgain = 3 };

// Host type codes (the radio buttons of the host type dialog).
enum HostType : int {
  kHostUnix = 160,
  kHostDos = 161,
  kHostMac = 162,
  kHostOther = 163,
  kHostVms = 164,
  kHostVm = 165,
  kHostMvs = 166,
  kHostNt = 167,
};

// Main-frame messages: FTPLINK's completion notice, verbose text, lost connection.
#define WM_FTPNOTIFY (WM_USER + 100)
#define WM_FTPVERBOSE (WM_USER + 108)
#define WM_FTPLOSTCONN (WM_USER + 113)

// Visible file list ids of a pane.
#define IDC_LONG_LIST 186
#define IDC_SHORT_LIST 150

class CVnftpDoc : public CDocument {
  DECLARE_DYNCREATE(CVnftpDoc)
 public:
  CVnftpDoc();
  ~CVnftpDoc() override;

  // Sets every field that has a default (not the lists 27-29, the window
  // placement, the views or the modified flag).
  void ResetSession();

  // ---- What a session file stores ----
  int m_bSaveWithoutAsking = 0;
  int m_nTransferType = FTPTYPE_ASCII;
  int m_bProtocolLogShown = 0;
  int m_bListingShown = 0;
  int m_bWarning = 1;
  int m_bAutoRefresh = 1;
  int m_bPrompt = 1;
  int m_bAutoRun = 0;
  RECT m_rcProtocolLog{0, -1, -1, 0};
  RECT m_rcListing{0, -1, -1, 0};
  int m_nHostType = kHostOther;
  int m_nTranslateDirection = 1003;
  int m_bLocalFilter = 0;
  int m_bRemoteFilter = 0;
  int m_bTypeByExtension = 0;
  int m_bTranslateNames = 0;
  int m_bLocalLongList = 1;
  int m_bRemoteLongList = 1;
  int m_bListNormal = 1, m_bListReadOnly = 1, m_bListArchive = 1, m_bListHidden = 0, m_bListSystem = 0;
  WINDOWPLACEMENT m_placement{};
  CStringList m_localFilters;
  CStringList m_remoteFilters;
  CStringList m_translations;
  CStringList m_localHistory;
  CStringList m_remoteHistory;
  CString m_strAsciiExtensions;
  CString m_strBinaryExtensions;
  CString m_strHost;
  CString m_strUser;
  CString m_strPassword;
  CString m_strAccount;
  CString m_strPort;
  CString m_strLocalDir;
  CString m_strRemoteDir;
  CString m_strScript;
  int m_bStatusBarShown = 1;
  int m_bToolBarShown = 1;
  int m_nSplitColumn = 0, m_nSplitRow = 0;
  RECT m_rcControls[4]{};

  // ---- Run-time state ----
  CView* m_pLocalView = nullptr;
  CView* m_pRemoteView = nullptr;
  int m_bLayoutChanged = 0;
  int m_nConnection = kNotConnected;
  int m_nState = kStateNothing;
  int m_bOldFormat = 0;
  int m_bReady = 1;
  int m_nLocalListId = IDC_LONG_LIST;
  int m_nRemoteListId = IDC_LONG_LIST;
  int m_nTotal = 0;
  int m_nDone = 0;
  CString* m_pListingText = nullptr;
  CString m_strDropTarget;
  HANDLE m_hDrop = 0;
  int m_bDirectoryDrop = 0;
  CString m_strDropBase;
  int m_nRunningType = FTPTYPE_ASCII;
  int m_nUnixNameColumn = 0;
  HWND m_hListWindows[4]{};
  UINT m_nDeferredMessage = 0;
  WPARAM m_wNoticeParam = 0;
  LPARAM m_lNoticeParam = 0;
  HWND m_hScratchList = 0;
  HWND m_hCheckDirList = 0;
  HWND m_hCheckNameList = 0;
  CString m_strCheckName;
  int m_bConnectCancelled = 0;
  int m_bQuietErrors = 0;
  int m_bQuietLog = 0;
  int m_nHorizontalExtent = 0;
  int m_bRemoteChanged = 0;
  int m_bFilesOnly = 0;
  int m_bSavedAs = 0;
  CString m_strPromptedPassword;
  CString m_strPromptedUser;
  CString m_strPromptedAccount;
  FtpHandle m_hFtp = -1;
  int m_bEditMode = 0;
  int m_bBatch = 0;
  int m_bChecking = 0;  // an existence check of a remote name runs

  // The title: the first word of the document's title (up to and including
  // its first blank, or the whole title and a blank) followed by the host.
  void SetHostTitle();
  BOOL OnNewDocument() override;

  // Document commands (the connection's part of them for now).
  void OnConnectDialog();
  void OnConnect();
  void OnDisconnect();
  void OnCancelOperation();
  void OnRefresh();
  void OnUpdateConnectDialog(CCmdUI* pCmdUI);
  void OnUpdateConnect(CCmdUI* pCmdUI);
  void OnUpdateDisconnect(CCmdUI* pCmdUI);
  void OnUpdateCancelOperation(CCmdUI* pCmdUI);
  void OnUpdateRefresh(CCmdUI* pCmdUI);
  void OnUpdateOpen(CCmdUI* pCmdUI);

  DECLARE_MESSAGE_MAP()
};

// The session of this program instance (null before the document exists).
CVnftpDoc* CurrentSession();
