// The standard controls as C++ objects: each member sends the control's
// message. An owner-draw list or combo box with an object of its own gets
// its parent's WM_DRAWITEM and WM_MEASUREITEM as DrawItem and MeasureItem.
#pragma once

#include "afx/afxwnd.h"

// Wraps the system's button, edit, static, list box and combo box classes so a program calls typed
// members instead of packing message parameters by hand. Each Create passes the system class name
// to CWnd::Create, and from then on the inline members send synchronously to m_hWnd, so the window
// must exist before they are used. The state stays in the control: these classes add no data
// members, and errors come back as the control's own return values, not as exceptions.
class CButton : public CWnd {
  DECLARE_DYNAMIC(CButton)
 public:
  BOOL Create(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("BUTTON", lpszCaption, dwStyle, rect, pParentWnd, nID);
  }
  int GetCheck() const { return static_cast<int>(::SendMessage(m_hWnd, BM_GETCHECK, 0, 0)); }
  // Changes only the mark. The parent gets no BN_CLICKED for it, so code that depends on the click
  // must be run separately.
  void SetCheck(int nCheck) { ::SendMessage(m_hWnd, BM_SETCHECK, static_cast<WPARAM>(nCheck), 0); }
  UINT GetState() const { return static_cast<UINT>(::SendMessage(m_hWnd, BM_GETSTATE, 0, 0)); }
};

class CEdit : public CWnd {
  DECLARE_DYNAMIC(CEdit)
 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("EDIT", nullptr, dwStyle, rect, pParentWnd, nID);
  }
  // Limits what the user can type afterwards; text already there or set by the program is not cut.
  // 0 asks for the control's own maximum.
  void LimitText(int nChars = 0) { ::SendMessage(m_hWnd, EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0); }
  // Both positions are packed into 16 bits each, start in the low word: SetSel(2, 5) sends
  // 0x00050002, and SetSel(0, -1) sends 0xFFFF0000, which selects everything.
  void SetSel(int nStartChar, int nEndChar) { ::SendMessage(m_hWnd, EM_SETSEL, 0, MAKELONG(nStartChar, nEndChar)); }
  DWORD GetSel() const { return static_cast<DWORD>(::SendMessage(m_hWnd, EM_GETSEL, 0, 0)); }
};

class CStatic : public CWnd {
  DECLARE_DYNAMIC(CStatic)
 public:
  BOOL Create(LPCSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("STATIC", lpszText, dwStyle, rect, pParentWnd, nID);
  }
};

class CListBox : public CWnd {
  DECLARE_DYNAMIC(CListBox)
 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("LISTBOX", nullptr, dwStyle, rect, pParentWnd, nID);
  }
  int AddString(LPCSTR lpszItem) { return Send(LB_ADDSTRING, 0, lpszItem); }
  int InsertString(int nIndex, LPCSTR lpszItem) { return Send(LB_INSERTSTRING, static_cast<WPARAM>(nIndex), lpszItem); }
  // Later items move down one index, so a loop that deletes several should run from the highest
  // index to the lowest.
  int DeleteString(UINT nIndex) { return Send(LB_DELETESTRING, nIndex, nullptr); }
  void ResetContent() { Send(LB_RESETCONTENT, 0, nullptr); }
  int GetCount() const { return Send(LB_GETCOUNT, 0, nullptr); }
  int GetCurSel() const { return Send(LB_GETCURSEL, 0, nullptr); }
  // -1 clears the selection, and the control then returns LB_ERR although nothing failed.
  int SetCurSel(int nSelect) { return Send(LB_SETCURSEL, static_cast<WPARAM>(nSelect), nullptr); }
  int GetTextLen(int nIndex) const { return Send(LB_GETTEXTLEN, static_cast<WPARAM>(nIndex), nullptr); }
  void GetText(int nIndex, CString& rString) const;
  // Bypasses Send because the result is a full DWORD. LB_ERR arrives as 0xFFFFFFFF, the same as a
  // stored value of -1.
  DWORD GetItemData(int nIndex) const {
    return static_cast<DWORD>(::SendMessage(m_hWnd, LB_GETITEMDATA, static_cast<WPARAM>(nIndex), 0));
  }
  int SetItemData(int nIndex, DWORD dwItemData) {
    return static_cast<int>(::SendMessage(m_hWnd, LB_SETITEMDATA, static_cast<WPARAM>(nIndex), dwItemData));
  }
  // Matches a prefix without regard to letter case, starting after nStartAfter and wrapping to the
  // top; -1 searches the whole list.
  int FindString(int nStartAfter, LPCSTR lpszItem) const {
    return Send(LB_FINDSTRING, static_cast<WPARAM>(nStartAfter), lpszItem);
  }
  int SelectString(int nStartAfter, LPCSTR lpszItem) {
    return Send(LB_SELECTSTRING, static_cast<WPARAM>(nStartAfter), lpszItem);
  }
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
  virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);

 private:
  // Narrowing to int keeps LB_ERR negative, so callers can test for a result below 0.
  int Send(UINT m, WPARAM w, LPCSTR p) const {
    return static_cast<int>(::SendMessage(m_hWnd, m, w, reinterpret_cast<LPARAM>(p)));
  }
};

class CComboBox : public CWnd {
  DECLARE_DYNAMIC(CComboBox)
 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("COMBOBOX", nullptr, dwStyle, rect, pParentWnd, nID);
  }
  int AddString(LPCSTR lpszItem) { return Send(CB_ADDSTRING, 0, lpszItem); }
  // Puts the item exactly at nIndex, even in a sorted combo box; -1 appends it.
  int InsertString(int nIndex, LPCSTR lpszItem) { return Send(CB_INSERTSTRING, static_cast<WPARAM>(nIndex), lpszItem); }
  int DeleteString(UINT nIndex) { return Send(CB_DELETESTRING, nIndex, nullptr); }
  void ResetContent() { Send(CB_RESETCONTENT, 0, nullptr); }
  int GetCount() const { return Send(CB_GETCOUNT, 0, nullptr); }
  int GetCurSel() const { return Send(CB_GETCURSEL, 0, nullptr); }
  int SetCurSel(int nSelect) { return Send(CB_SETCURSEL, static_cast<WPARAM>(nSelect), nullptr); }
  int GetLBTextLen(int nIndex) const { return Send(CB_GETLBTEXTLEN, static_cast<WPARAM>(nIndex), nullptr); }
  void GetLBText(int nIndex, CString& rString) const;
  DWORD GetItemData(int nIndex) const {
    return static_cast<DWORD>(::SendMessage(m_hWnd, CB_GETITEMDATA, static_cast<WPARAM>(nIndex), 0));
  }
  int SetItemData(int nIndex, DWORD dwItemData) {
    return static_cast<int>(::SendMessage(m_hWnd, CB_SETITEMDATA, static_cast<WPARAM>(nIndex), dwItemData));
  }
  int FindString(int nStartAfter, LPCSTR lpszItem) const {
    return Send(CB_FINDSTRING, static_cast<WPARAM>(nStartAfter), lpszItem);
  }
  int SelectString(int nStartAfter, LPCSTR lpszItem) {
    return Send(CB_SELECTSTRING, static_cast<WPARAM>(nStartAfter), lpszItem);
  }
  // Packed like CEdit::SetSel, start in the low word and end in the high word, so positions are
  // limited to 16 bits.
  BOOL SetEditSel(int nStartChar, int nEndChar) {
    return static_cast<BOOL>(::SendMessage(m_hWnd, CB_SETEDITSEL, 0, MAKELONG(nStartChar, nEndChar)));
  }
  void ShowDropDown(BOOL bShowIt = TRUE) { ::SendMessage(m_hWnd, CB_SHOWDROPDOWN, bShowIt, 0); }
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
  virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);

 private:
  int Send(UINT m, WPARAM w, LPCSTR p) const {
    return static_cast<int>(::SendMessage(m_hWnd, m, w, reinterpret_cast<LPARAM>(p)));
  }
};
