// CSplitWnd1: VNFTP's main frame. It owns the tool bar with the drive
// combo and the command line, the status bar with the session indicators
// and the splitter with the local pane above the remote pane; it receives
// every FTPLINK notice, the verbose reply lines it shows in the log
// windows, files dropped from File Manager, the transfer progress timer
// and its own commands.
#pragma once

#include "afx/afxwin.h"
#include "afx/afxext.h"

class CLogWindow;

// Frame messages of the session's deferred work.
#define WM_DROPCOPY (WM_USER + 101)
#define WM_REMOTEREFRESH (WM_USER + 103)
#define WM_DROPSEND (WM_USER + 104)
#define WM_DIRRECEIVEDROP (WM_USER + 106)
#define WM_LOGINSTEPS (WM_USER + 109)

// Command ids of the frame.
#define ID_PROTOCOL_LOG 32770
#define ID_TYPE_ASCII 32801
#define ID_TYPE_BINARY 32802
#define ID_DELETE_KEY 32816
#define ID_PANE_SMALLER 32817
#define ID_PANE_LARGER 32828
#define ID_REMOTE_DIRS_NARROWER 32829
#define ID_REMOTE_DIRS_WIDER 32830
#define ID_LOCAL_DIRS_NARROWER 32831
#define ID_LOCAL_DIRS_WIDER 32832
#define ID_OPEN_MARKED 32768
#define ID_COMMAND_ENTRY 32824
#define ID_DISCONNECT 32823
#define ID_DELETE_FILES 32774

#define IDC_COMMAND_COMBO 101
#define IDC_DRIVE_COMBO 102
#define IDC_DRIVE_LIST 106

class CSplitWnd1 : public CFrameWnd {
  DECLARE_DYNCREATE(CSplitWnd1)
 public:
  CSplitWnd1();
  ~CSplitWnd1() override;

  CSplitterWnd m_wndSplitter;
  CComboBox m_wndCommand;
  CComboBox m_wndDrives;
  CStatusBar m_wndStatusBar;
  CWnd m_wndCommandEdit;
  CToolBar m_wndToolBar;
  CLogWindow* m_pProtocolLog = nullptr;
  CLogWindow* m_pListingLog = nullptr;
  CDialog* m_pCommandEntry = nullptr;

  BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  // The log windows: wParam 1 = the listing output window, else the protocol log.
  CLogWindow* OpenLog(int kind);
  void CloseLog(int kind);
  // The protocol log switched on or off (the session's flag flips).
  void ToggleProtocolLog();
  // The transfer counter's timer step.
  void ShowTransferCount();
  // The pane's visible file lists of the local (0) or remote (1) view.
  CWnd* PaneControl(int pane, int id) const;

  int OnCreate(LPCREATESTRUCT lpcs);
  void OnSize(UINT nType, int cx, int cy);
  void OnClose();
  void OnDestroy();
  BOOL OnQueryEndSession();
  void OnSysColorChange();
  BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  void OnDropFiles(HANDLE hDropInfo);
  void OnTimer(UINT nIDEvent);
  void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);

  void OnViewToolBar();
  void OnViewStatusBar();
  void OnProtocolLog();
  void OnCommandEntry();
  void OnTypeAscii();
  void OnTypeBinary();
  void OnDeleteKey();
  void OnPaneSmaller();
  void OnPaneLarger();
  void OnRemoteDirsNarrower();
  void OnRemoteDirsWider();
  void OnLocalDirsNarrower();
  void OnLocalDirsWider();
  void OnOpenMarked();

  LRESULT OnFtpNotify(WPARAM wParam, LPARAM lParam);
  LRESULT OnLogLine(WPARAM wParam, LPARAM lParam);
  LRESULT OnLoginSteps(WPARAM wParam, LPARAM lParam);
  LRESULT OnDeferredStandIn(WPARAM wParam, LPARAM lParam);
  LRESULT OnRemoteRefresh(WPARAM wParam, LPARAM lParam);

  void OnUpdateTypeAscii(CCmdUI* pCmdUI);
  void OnUpdateTypeBinary(CCmdUI* pCmdUI);
  void OnUpdateProtocolLog(CCmdUI* pCmdUI);
  void OnUpdateCommandEntry(CCmdUI* pCmdUI);
  void OnUpdateProgress(CCmdUI* pCmdUI);
  void OnUpdateTypePane(CCmdUI* pCmdUI);
  void OnUpdateFilterPane(CCmdUI* pCmdUI);
  void OnUpdateTypesPane(CCmdUI* pCmdUI);
  void OnUpdateNamesPane(CCmdUI* pCmdUI);
  void OnUpdateToolBar(CCmdUI* pCmdUI);
  void OnUpdateStatusBar(CCmdUI* pCmdUI);

 private:
  void SetTransferType(int type);
  void MoveDirectoryList(int pane, int delta);
  void LoadPictures();
  void FreePictures();
  HBITMAP m_hPictures[14]{};
  RECT m_rcButton9{};
  DECLARE_MESSAGE_MAP()
};

CSplitWnd1* MainFrame();
