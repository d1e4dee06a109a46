// Stand-ins for the two file panes until their own views come: each view
// is its form (template 108 local, 110 remote) with the header strip, the
// directory field, the directory list and the two file lists, lists its
// side plainly and, for the remote pane, connects on its first display
// when the session names a host.
#pragma once

#include "afx/afxext.h"

class CPaneView : public CFormView {
  DECLARE_DYNAMIC(CPaneView)
 public:
  ~CPaneView() override;
  // A control of the pane's form (174, 148, 145, 150, 186, 155), or null.
  CWnd* Control(int id) const;
  // The directory field 3 pixels from the top, right of the button, as
  // wide as the rest of the pane, with a drop height of 150.
  void PlaceDirectoryField();
  // Shows the visible file list (long or short) and hides the other.
  void ShowFileList(BOOL bLong);

  int OnCreate(LPCREATESTRUCT lpcs);
  void OnSize(UINT nType, int cx, int cy);
  void OnDrawItem(int nIDCtl, DRAWITEMSTRUCT* lpDrawItemStruct);
  void OnMeasureItem(int nIDCtl, MEASUREITEMSTRUCT* lpMeasureItemStruct);

 protected:
  explicit CPaneView(UINT nTemplate, UINT nTitle) : CFormView(nTemplate), m_nTitle(nTitle) {}
  void LayoutLists();
  // The header's title (string 19 or 20) and the controls' places.
  void ShowTitle();
  UINT m_nTitle;
  DECLARE_MESSAGE_MAP()
};

class CLocalView : public CPaneView {
  DECLARE_DYNCREATE(CLocalView)
 public:
  CLocalView();
  void OnInitialUpdate() override;
  void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
  // The local directory's lists read again.
  void FillLocalLists();
};

class CRemoteView : public CPaneView {
  DECLARE_DYNCREATE(CRemoteView)
 public:
  CRemoteView();
  void OnInitialUpdate() override;
  void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
  // Empties the remote lists and the directory field.
  void ClearRemote();
};
