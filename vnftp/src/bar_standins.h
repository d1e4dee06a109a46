// Stand-ins for the framework's tool bar, status bar and static splitter
// until the framework has its own: the few members the main frame uses,
// with the update-UI pass of the idle step for buttons and panes. Each is
// a plain child window of the frame.
#pragma once

#include <string>
#include <vector>

#include "afx/afxwin.h"

#define TBBS_BUTTON 0x0000
#define TBBS_SEPARATOR 0x0001

class CToolBarStandIn : public CWnd {
 public:
  BOOL Create(CWnd* pParentWnd, UINT nID);
  BOOL LoadBitmap(UINT nIDBitmap);
  // ID_SEPARATOR (0) entries are separators; the others take the bitmap's
  // images in order.
  BOOL SetButtons(const UINT* lpIDArray, int nIDCount);
  void SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage);
  void GetItemRect(int nIndex, LPRECT lpRect) const;
  int GetCount() const { return int(m_buttons.size()); }
  UINT GetItemID(int nIndex) const { return m_buttons[size_t(nIndex)].id; }
  BOOL IsButtonEnabled(int nIndex) const { return m_buttons[size_t(nIndex)].enabled; }
  BOOL IsButtonChecked(int nIndex) const { return m_buttons[size_t(nIndex)].checked; }
  void SetHeight(int cy) { m_nHeight = cy; }
  int GetHeight() const { return m_nHeight; }
  ~CToolBarStandIn() override;

  void OnPaint();
  void OnLButtonDown(UINT nFlags, CPoint point);
  LRESULT OnIdleUpdate(WPARAM, LPARAM);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  struct Button {
    UINT id;
    UINT style;
    int width;  // separators: their width; buttons: kButtonWidth
    int image;
    BOOL enabled = TRUE;
    BOOL checked = FALSE;
  };

 private:
  std::vector<Button> m_buttons;
  HBITMAP m_hBitmap = 0;
  int m_nHeight = 28;
  DECLARE_MESSAGE_MAP()
};

class CStatusBarStandIn : public CWnd {
 public:
  BOOL Create(CWnd* pParentWnd, UINT nID);
  // The panes' ids; pane 0 stretches, the others are as wide as their
  // resource string's text.
  BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);
  void SetPaneText(int nIndex, LPCSTR lpszText, BOOL bUpdate = TRUE);
  std::string GetPaneText(int nIndex) const;
  int GetHeight() const { return 22; }

  void OnPaint();
  LRESULT OnIdleUpdate(WPARAM, LPARAM);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  struct Pane {
    UINT id;
    std::string text;
    int width;
  };
  std::vector<Pane> m_panes;
  DECLARE_MESSAGE_MAP()
};

class CSplitterStandIn : public CWnd {
 public:
  BOOL CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle, UINT nID);
  BOOL CreateView(int row, int col, const CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext);
  CWnd* GetPane(int row, int col) const;
  void GetRowInfo(int row, int& cyCur, int& cyMin) const;
  void SetRowInfo(int row, int cyIdeal, int cyMin);
  void GetColumnInfo(int col, int& cxCur, int& cxMin) const;
  void RecalcLayout();
  void OnSize(UINT nType, int cx, int cy);
  void OnPaint();

  enum { kBarHeight = 5 };

 private:
  int m_nRows = 0;
  CWnd* m_panes[2]{};
  int m_cyIdeal[2]{130, 0};
  int m_cyMin[2]{0, 0};
  DECLARE_MESSAGE_MAP()
};
