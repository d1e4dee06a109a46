// The directory pane: a plain list of the current directory's
// subdirectories ("[..]" first); a double click changes into one and both
// panes are filled again. It stands in for the owner-drawn directory pane
// until that exists.
#pragma once

#include "afx/afxwin.h"

class CDirListView : public CView {
  DECLARE_DYNCREATE(CDirListView)
 public:
  void OnInitialUpdate() override;
  void OnDraw(CDC*) override {}
  void Refill();
  HWND List() const { return m_hList; }

  int OnCreate(LPCREATESTRUCT lpcs);
  void OnSize(UINT nType, int cx, int cy);
  void OnDirDoubleClick();

 private:
  HWND m_hList = 0;
  DECLARE_MESSAGE_MAP()
};

// Both panes of the main window filled again for the current directory.
void RefreshPanes();
