// CPrintFrame: VNPRINT's main window. It owns the socket notices and the
// timers of the job engine, the status line, the file pane, the queue
// command, dropped files and the animated icon of the minimized window.
#pragma once

#include "afx/afxwin.h"

class CFileListView;

class CPrintFrame : public CFrameWnd {
  DECLARE_DYNCREATE(CPrintFrame)
 public:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void RecalcLayout(BOOL bNotify = TRUE) override;
  void SetStatus(const char* text);
  CFileListView* FileView() const;

  int OnCreate(LPCREATESTRUCT lpcs);
  LRESULT OnPrintNotifyMessage(WPARAM wParam, LPARAM lParam);
  void OnFilePrint();
  void OnUpdateFilePrint(CCmdUI* pCmdUI);
  void OnQueueStatus();
  void OnUpdateQueueStatus(CCmdUI* pCmdUI);
  void OnDropFiles(HANDLE hDrop);
  void OnPaint();
  void OnTimer(UINT nIDEvent);
  void OnDestroy();
  void OnSysColorChange();

 private:
  HWND m_hStatus = 0;
  HWND m_hHiddenList = 0;
  HICON m_icons[4] = {};
  bool m_bQueueRunning = false;
  DECLARE_MESSAGE_MAP()
};
