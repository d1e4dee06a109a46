// CPrintFrame: VNPRINT's main window. Its tool bar holds the drive combo,
// its status bar the engine's messages, its splitter the directory and
// file panes; it owns the socket notices and the timers of the job engine,
// the queue command, dropped files and the animated icon of the minimized
// window.
#pragma once

#include "afx/afxext.h"
#include "afx/afxwin.h"
#include "common/drive_combo.h"
#include "common/drive_items.h"

class CFileListView;
class CDirListView;

class CPrintFrame : public CFrameWnd {
  DECLARE_DYNCREATE(CPrintFrame)
 public:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
  void SetStatus(const char* text);
  CFileListView* FileView() const;
  CDirListView* DirView() const;

  int OnCreate(LPCREATESTRUCT lpcs);
  LRESULT OnPrintNotifyMessage(WPARAM wParam, LPARAM lParam);
  void OnFilePrint();
  void OnUpdateFilePrint(CCmdUI* pCmdUI);
  void OnPrinterSettings();
  void OnQueueStatus();
  void OnUpdateQueueStatus(CCmdUI* pCmdUI);
  void OnDriveSelected();
  void OnDropFiles(HANDLE hDrop);
  void OnPaint();
  void OnTimer(UINT nIDEvent);
  void OnDestroy();
  void OnSysColorChange();

 private:
  CToolBar m_wndToolBar;
  CStatusBar m_wndStatusBar;
  CSplitterWnd m_wndSplitter;
  CDriveCombo m_wndDrives;
  HWND m_hHiddenList = 0;
  DriveItemBitmaps m_bitmaps;
  HICON m_icons[4] = {};
  bool m_bQueueRunning = false;
  DECLARE_MESSAGE_MAP()
};
