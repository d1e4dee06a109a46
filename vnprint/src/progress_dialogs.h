// The engine's two modeless progress windows: the connect progress
// (dialog 106, the stages of a connect; its button stops the connect) and
// the print progress (dialog 109, the file and a bar; its button stops
// the run). Each deletes itself when destroyed and forgets itself in the
// engine state.
#pragma once

#include "afx/afxwin.h"

class CConnectProgressDlg : public CDialog {
 public:
  CConnectProgressDlg();
  static CConnectProgressDlg* Open(CWnd* parent);
  void SetStage(const char* text);
  void OnOK() override;
  void OnCancel() override;
  void PostNcDestroy() override;
};

class CPrintProgressDlg : public CDialog {
 public:
  CPrintProgressDlg();
  static CPrintProgressDlg* Open(CWnd* parent);
  void SetFileText(const char* text);
  // Limited to 0..100 and remembered; the bar and the percentage follow.
  void SetProgress(int percent);
  int Progress() const { return m_nPercent; }
  void OnOK() override;
  void OnCancel() override;
  void PostNcDestroy() override;
  void OnPaint();

 private:
  void DrawBar(HDC dc, bool whole);
  int m_nPercent = 0;
  DECLARE_MESSAGE_MAP()
};
