// The session's log windows (dialog template 122, list box 107): the
// protocol log (server replies through the verbose channel) and the
// listing output of dir and ls. A plain modeless window for now; closing
// it switches its channel off.
#pragma once

#include "afx/afxwin.h"

#define LOG_PROTOCOL 0
#define LOG_LISTING 1

class CLogWindow : public CDialog {
 public:
  explicit CLogWindow(int kind);
  BOOL Open(CWnd* pParent);
  // A line at the end: longer ones (150 characters or more) are dropped;
  // past 200 lines the oldest goes.
  void AddLine(LPCSTR text);
  void ClearLines();
  int LineCount();
  std::string Line(int index);
  int kind() const { return m_nKind; }

  BOOL OnInitDialog() override;
  void OnCancel() override;
  void PostNcDestroy() override;
  void OnSize(UINT nType, int cx, int cy);

 private:
  int m_nKind;
  DECLARE_MESSAGE_MAP()
};
