// Dialog data exchange and validation: members to controls and back, the
// framework's boxes for refused values, the focus back on the field.
#include <charconv>
#include <cstdio>

#include "afx/afxdlg.h"
#include "afx/afxres.h"
#include "afx_internal.h"

// A dialog's or a form's exchange; a refused value ends it with the
// framework's box already shown.
BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
  CDataExchange dx(this, bSaveAndValidate);
  try {
    DoDataExchange(&dx);
  } catch (CUserException* e) {
    e->Delete();
    return FALSE;
  }
  return TRUE;
}

void CWnd::DoDataExchange(CDataExchange*) {}

HWND CDataExchange::PrepareCtrl(int nIDC) {
  HWND h = AfxGetDlgItem(m_pDlgWnd ? m_pDlgWnd->m_hWnd : 0, nIDC);
  m_hWndLastControl = h;
  m_bEditLastControl = FALSE;
  return h;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
  HWND h = PrepareCtrl(nIDC);
  m_bEditLastControl = TRUE;
  return h;
}

void CDataExchange::Fail() {
  if (m_bSaveAndValidate && m_hWndLastControl) {
    ::SetFocus(m_hWndLastControl);
    if (m_bEditLastControl) ::SendMessage(m_hWndLastControl, EM_SETSEL, 0, MAKELONG(0, -1));
  }
  throw new CUserException;
}

namespace {

CString TextOf(HWND h) {
  CString s;
  int n = ::GetWindowTextLength(h);
  LPSTR p = s.GetBuffer(n + 1);
  ::GetWindowText(h, p, n + 1);
  s.ReleaseBuffer();
  return s;
}

}  // namespace

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
  HWND h = pDX->PrepareEditCtrl(nIDC);
  if (!h) return;
  if (pDX->m_bSaveAndValidate)
    value = TextOf(h);
  else
    ::SetWindowText(h, value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
  HWND h = pDX->PrepareEditCtrl(nIDC);
  if (!h) return;
  if (!pDX->m_bSaveAndValidate) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    ::SetWindowText(h, text);
    return;
  }
  CString s = TextOf(h);
  s.TrimLeft();
  s.TrimRight();
  LPCSTR p = s;
  const char* end = p + s.GetLength();
  if (p != end && *p == '+') ++p;
  long n = 0;
  auto [ptr, ec] = std::from_chars(p, end, n);
  // The whole field must be one integer within an int of the programs (16 bits).
  if (s.IsEmpty() || ec != std::errc() || ptr != end || n < -32768 || n > 32767) {
    AfxMessageBox(AFX_IDP_PARSE_INT, MB_ICONEXCLAMATION);
    pDX->Fail();
  }
  value = static_cast<int>(n);
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
  HWND h = pDX->PrepareCtrl(nIDC);
  if (!h) return;
  if (pDX->m_bSaveAndValidate) {
    value = static_cast<int>(::SendMessage(h, BM_GETCHECK, 0, 0));
  } else {
    if (value < 0 || value > 2) value = 0;
    ::SendMessage(h, BM_SETCHECK, static_cast<WPARAM>(value), 0);
  }
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
  HWND h = pDX->PrepareCtrl(nIDC);
  if (!h) return;
  if (pDX->m_bSaveAndValidate) value = -1;
  // The group: this button and the following siblings up to the next WS_GROUP.
  int index = 0;
  for (HWND b = h; b; b = ::GetWindow(b, GW_HWNDNEXT)) {
    if (b != h && (::GetWindowLong(b, GWL_STYLE) & WS_GROUP)) break;
    if (!(::SendMessage(b, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)) continue;
    if (pDX->m_bSaveAndValidate) {
      if (::SendMessage(b, BM_GETCHECK, 0, 0)) value = index;
    } else {
      ::SendMessage(b, BM_SETCHECK, index == value ? 1 : 0, 0);
    }
    ++index;
  }
}

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value) {
  HWND h = pDX->PrepareCtrl(nIDC);
  if (!h) return;
  if (pDX->m_bSaveAndValidate) {
    value = TextOf(h);
    return;
  }
  // The first item starting with the text, else the text in the edit.
  if (::SendMessage(h, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(static_cast<LPCSTR>(value))) ==
      CB_ERR)
    ::SetWindowText(h, value);
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
  if (rControl.m_hWnd) return;
  HWND h = pDX->PrepareCtrl(nIDC);
  if (h) rControl.SubclassWindow(h);
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars) {
  if (!pDX->m_bSaveAndValidate) {
    if (pDX->m_hWndLastControl && pDX->m_bEditLastControl)
      ::SendMessage(pDX->m_hWndLastControl, EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0);
    return;
  }
  if (value.GetLength() <= nChars) return;
  char count[16];
  std::snprintf(count, sizeof count, "%d", nChars);
  CString prompt;
  AfxFormatString1(prompt, AFX_IDP_PARSE_STRING_SIZE, count);
  AfxMessageBox(prompt, MB_ICONEXCLAMATION, AFX_IDP_PARSE_STRING_SIZE);
  pDX->Fail();
}
