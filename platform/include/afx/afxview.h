// Views: the child windows that show a document. A view made through a
// creation context joins its document; OnInitialUpdate (from
// WM_INITIALUPDATE) runs OnUpdate, and OnUpdate repaints through OnDraw.
// Commands a view does not handle go to its document.
#pragma once

#include "afx/afxframe.h"
#include "afx/afxgdi.h"

class CView : public CWnd {
  DECLARE_DYNAMIC(CView)
 public:
  CView() = default;
  ~CView() override;

  CDocument* GetDocument() const { return m_pDocument; }
  virtual void OnInitialUpdate();
  virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
  virtual void OnDraw(CDC* pDC);
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  void PostNcDestroy() override;

  // Map handlers.
  int OnCreate(LPCREATESTRUCT lpcs);
  void OnDestroy();
  void OnPaint();
  LRESULT OnInitialUpdateMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnMouseActivateMessage(WPARAM wParam, LPARAM lParam);

 protected:
  friend class CDocument;
  CDocument* m_pDocument = nullptr;
  DECLARE_MESSAGE_MAP()
};
