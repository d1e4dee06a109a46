// The two panes of VNPRINT's main window, form views over the current
// drive and directory: the directory pane (template 101: the components
// of the current path, then its subdirectories, owner-drawn; a double
// click changes directory) and the file pane (template 102: the files
// that match the current filter, owner-drawn with the picture of their
// kind, multiple selection; Print takes its selection).
#pragma once

#include <string>
#include <vector>

#include "afx/afxext.h"
#include "afx/afxwin.h"

class CVnprintDoc;

class CDirView : public CFormView {
  DECLARE_DYNCREATE(CDirView)
 public:
  CDirView();
  void OnInitialUpdate() override;
  void OnDraw(CDC*) override {}
  HWND List() const;
  // Fills the list for this path and makes it the list's text.
  void FillDirList(const char* path);
  // The list again for the current directory.
  void Refill();

  void OnSize(UINT nType, int cx, int cy);
  void OnDrawItem(int nIDCtl, DRAWITEMSTRUCT* lpDrawItemStruct);
  void OnMeasureItem(int nIDCtl, MEASUREITEMSTRUCT* lpMeasureItemStruct);
  void OnDirDoubleClick();

 private:
  DECLARE_MESSAGE_MAP()
};

class CFilesView : public CFormView {
  DECLARE_DYNCREATE(CFilesView)
 public:
  CFilesView();
  ~CFilesView() override;
  void OnInitialUpdate() override;
  void OnDraw(CDC*) override {}
  HWND List() const;
  // Fills the list with the files that match the filter's patterns.
  void FillFileList(const char* filter);
  // The list again with the document's current filter.
  void Refill();
  std::vector<std::string> SelectedFiles() const;

  void OnSize(UINT nType, int cx, int cy);
  void OnDrawItem(int nIDCtl, DRAWITEMSTRUCT* lpDrawItemStruct);
  void OnMeasureItem(int nIDCtl, MEASUREITEMSTRUCT* lpMeasureItemStruct);

 private:
  void DrawFileItem(DRAWITEMSTRUCT* lpDrawItem);
  HBITMAP m_pictures[3] = {};  // file kinds 0-2: bitmaps 116-118
  DECLARE_MESSAGE_MAP()
};

// The main window's hidden sorted list that directory listings go through.
HWND HiddenListOf(CWnd* view);

// The path the drive combo and the panes share (260 bytes).
char* SharedPath();
// Makes the drive and directory of SharedPath() current and fills both
// panes for it; FALSE (and the old drive current again) when that fails.
BOOL ChangeDrivePath(CDirView* view);
// The drive chosen in the drive combo: made current with its current
// directory; a drive that fails leaves the old one current and chosen.
void DriveChosen(CComboBox& combo, CDirView* view);

// Both panes of the main window filled again for the current directory.
void RefreshPanes();
