// Multiple-document frames. CMDIFrameWnd is the main window: its client
// area is an MDI client holding one CMDIChildWnd per open window of a
// document; commands go to the active child (its view, document and the
// child itself) first, then the frame, then the application; while a child
// is active the frame shows the menu of the child's template (when the
// resources have one), and its own menu again when none is. The Window
// pop-up of each menu lists the children. CMultiDocTemplate makes a new
// document with its child frame and view for every File New or Open.
#pragma once

#include <vector>

#include "afx/afxdoc.h"
#include "afx/afxframe.h"

// The commands of the Window menu's list of children start here.
#define AFX_IDM_FIRST_MDICHILD 0xFF00

class CMDIChildWnd;

class CMDIFrameWnd : public CFrameWnd {
  DECLARE_DYNCREATE(CMDIFrameWnd)
 public:
  CMDIFrameWnd() = default;

  HWND m_hWndMDIClient = 0;

  BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                 CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
  // Makes the MDI client, with the Window pop-up found in the frame's menu.
  BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
  virtual BOOL CreateClient(LPCREATESTRUCT lpcs, HMENU hWindowMenu);
  // The pop-up of a menu bar that holds the Window commands (or is named
  // "Window"), 0 when it has none.
  virtual HMENU GetWindowMenuPopup(HMENU hMenuBar);
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnUpdateFrameTitle(BOOL bAddToTitle) override;
  CDocument* GetActiveDocument() override;

  // The active child (null when there is none), and whether it is maximized.
  CMDIChildWnd* MDIGetActive(BOOL* pbMaximized = nullptr) const;
  // The active child frame, or the frame itself when none is active.
  CFrameWnd* GetActiveFrame();
  void MDIActivate(CWnd* pWndActivate);
  void MDICascade();
  void MDITile(int nType = MDITILE_VERTICAL);
  void MDIIconArrange();
  void MDINext();
  void MDIMaximize(CWnd* pWnd);
  void MDIRestore(CWnd* pWnd);
  // The frame's menu bar and Window pop-up from now on; the old bar.
  HMENU MDISetMenu(HMENU hFrameMenu, HMENU hWindowMenu);

  // Map handlers.
  void OnSize(UINT nType, int cx, int cy);
  void OnDestroy();
  void OnWindowCascade() { MDICascade(); }
  void OnWindowTileHorz() { MDITile(MDITILE_HORIZONTAL); }
  void OnWindowTileVert() { MDITile(MDITILE_VERTICAL); }
  void OnWindowArrange() { MDIIconArrange(); }
  // Another window on the active child's document.
  void OnWindowNew();

 protected:
  CString m_strShownTitle;  // the caption the frame set last
  DECLARE_MESSAGE_MAP()
};

class CMDIChildWnd : public CFrameWnd {
  DECLARE_DYNCREATE(CMDIChildWnd)
 public:
  CMDIChildWnd() = default;

  // A child of the main window's MDI client.
  BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName,
              DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, const RECT& rect = rectDefault,
              CMDIFrameWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
  // The template's document string gives no title here: the caption is
  // the document's title. Menu and accelerators are the template's.
  BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                 CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL DestroyWindow() override;
  void ActivateFrame(int nCmdShow = -1) override;
  void OnUpdateFrameTitle(BOOL bAddToTitle) override;

  CMDIFrameWnd* GetMDIFrame() const;
  void MDIDestroy();
  void MDIActivate();
  void MDIMaximize();
  void MDIRestore();

  HMENU m_hMenuShared = 0;  // the template's menu, shown while this child is active

  // Map handlers.
  int OnCreate(LPCREATESTRUCT lpcs);
  void OnDestroy();
  LRESULT OnMDIActivate(WPARAM wParam, LPARAM lParam);

 protected:
  DECLARE_MESSAGE_MAP()
};

// Every File New or Open makes a document of its own, in a child frame of
// the main window, with the template's view.
class CMultiDocTemplate : public CDocTemplate {
  DECLARE_DYNAMIC(CMultiDocTemplate)
 public:
  CMultiDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
                    const CRuntimeClass* pViewClass);
  ~CMultiDocTemplate() override;

  // The document string, and the menu and accelerators of the same id when
  // the resources have them.
  void LoadTemplate() override;
  void AddDocument(CDocument* pDoc) override;
  void RemoveDocument(CDocument* pDoc) override;
  CDocument* OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible = TRUE) override;
  // The document name and a number: "Session1", "Session2", ...
  void SetDefaultTitle(CDocument* pDocument) override;
  std::vector<CDocument*> GetDocuments() const override;

  HMENU m_hMenuShared = 0;
  HACCEL m_hAccelTable = 0;
  UINT m_nUntitledCount = 0;

 protected:
  std::vector<CDocument*> m_docList;
};
