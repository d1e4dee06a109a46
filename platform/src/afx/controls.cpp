// The control wrappers' out-of-line members, and owner-draw messages
// handed from a parent to its control's object.
#include "afx/afxctl.h"
#include "afx_internal.h"

// Copies item text out of list and combo boxes, and passes a parent's owner-draw messages to the
// C++ object of the control they concern. AfxReflectOwnerDraw finds that object by window handle
// or control id, and calls DrawItem or MeasureItem on it if it is a list or combo box.
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)

void CListBox::GetText(int nIndex, CString& rString) const {
  // A negative length means there is no such item, and the result is then an empty string.
  int n = GetTextLen(nIndex);
  if (n < 0) {
    rString.Empty();
    return;
  }
  LPSTR p = rString.GetBuffer(n + 1);
  ::SendMessage(m_hWnd, LB_GETTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(p));
  p[n] = '\0';
  rString.ReleaseBuffer();
}

void CComboBox::GetLBText(int nIndex, CString& rString) const {
  int n = GetLBTextLen(nIndex);
  if (n < 0) {
    rString.Empty();
    return;
  }
  // One more than the length, for the terminating null.
  LPSTR p = rString.GetBuffer(n + 1);
  ::SendMessage(m_hWnd, CB_GETLBTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(p));
  p[n] = '\0';
  rString.ReleaseBuffer();
}

// These defaults draw and measure nothing, yet AfxReflectOwnerDraw still reports the message as
// handled.
void CListBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
void CComboBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}

BOOL AfxReflectOwnerDraw(HWND hWndParent, UINT message, LPARAM lParam) {
  if (message == WM_DRAWITEM) {
    auto* dis = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam);
    if (!dis) return FALSE;
    CWnd* pCtl = CWnd::FromHandlePermanent(dis->hwndItem);
    if (auto* lb = dynamic_cast<CListBox*>(pCtl)) {
      lb->DrawItem(dis);
      return TRUE;
    }
    if (auto* cb = dynamic_cast<CComboBox*>(pCtl)) {
      cb->DrawItem(dis);
      return TRUE;
    }
    return FALSE;
  }
  if (message == WM_MEASUREITEM) {
    auto* mis = reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam);
    // A menu item has no control window to look up.
    if (!mis || mis->CtlType == ODT_MENU) return FALSE;
    // Unlike WM_DRAWITEM, this message carries no window handle, so the control is found by its
    // id.
    CWnd* pCtl = CWnd::FromHandlePermanent(AfxGetDlgItem(hWndParent, static_cast<int>(mis->CtlID)));
    // A control measures itself while it is being created, before its
    // object is attached: the object is the one its Create is making.
    if (!pCtl) pCtl = AfxGetTaskState().pWndInit;
    if (auto* lb = dynamic_cast<CListBox*>(pCtl)) {
      lb->MeasureItem(mis);
      return TRUE;
    }
    if (auto* cb = dynamic_cast<CComboBox*>(pCtl)) {
      cb->MeasureItem(mis);
      return TRUE;
    }
  }
  return FALSE;
}
