// The file pane: a plain multiple-selection list of the files of the
// current directory that match the current filter. It stands in for the
// directory and file panes until they exist; Print takes its selection.
#pragma once

#include <string>
#include <vector>

#include "afx/afxwin.h"

class CFileListView : public CView {
  DECLARE_DYNCREATE(CFileListView)
 public:
  void OnInitialUpdate() override;
  void OnDraw(CDC*) override {}
  // Lists the files of the current directory that match the filter.
  void Refill();
  std::vector<std::string> SelectedFiles() const;
  HWND List() const { return m_hList; }

  int OnCreate(LPCREATESTRUCT lpcs);
  void OnSize(UINT nType, int cx, int cy);

 private:
  HWND m_hList = 0;
  DECLARE_MESSAGE_MAP()
};
