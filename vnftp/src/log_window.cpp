/*
 * Shows log lines in a list box that fills a modeless dialog and keeps a bounded number of them.
 * The frame creates the window on the heap and holds a pointer to it; when the window is
 * destroyed, by the user or the frame, it clears that pointer and deletes itself. No pointer to it
 * may be used after DestroyWindow.
 */
#include "log_window.h"

#include <cstring>
#include <string>

#include "main_frame.h"
#include "program_state.h"
#include "session_doc.h"
#include "transfer_helpers.h"

BEGIN_MESSAGE_MAP(CLogWindow, CDialog)
ON_WM_SIZE()
END_MESSAGE_MAP()

CLogWindow::CLogWindow(int kind) : CDialog(122u, nullptr), m_nKind(kind) {}

BOOL CLogWindow::Open(CWnd* pParent) {
  m_pParentWnd = pParent;
  return Create(122u, pParent);
}

BOOL CLogWindow::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_nKind == LOG_LISTING) SetWindowText("Listing");
  CVnftpDoc* doc = CurrentSession();
  // A top or right of -1 means no stored place, and the template's position then stands.
  const RECT& place = doc ? (m_nKind == LOG_LISTING ? doc->m_rcListing : doc->m_rcProtocolLog) : RECT{0, -1, -1, 0};
  if (place.top != -1 && place.right != -1)
    MoveWindow(place.left, place.top, place.right - place.left, place.bottom - place.top);
  RECT r;
  GetClientRect(&r);
  OnSize(0, r.right, r.bottom);
  ShowWindow(SW_SHOWNA);
  return TRUE;
}

void CLogWindow::OnSize(UINT, int cx, int cy) {
  if (CWnd* list = GetDlgItem(107)) list->MoveWindow(0, 0, cx, cy);
}

void CLogWindow::AddLine(LPCSTR text) {
  if (!text || std::strlen(text) >= 150) return;
  HWND list = ::GetDlgItem(m_hWnd, 107);
  if (!list) return;
  // The count is tested before adding: at 201 lines the oldest is removed and the new one makes
  // 201 again.
  if (::SendMessage(list, LB_GETCOUNT, 0, 0) > 200) {
    ::SendMessage(list, WM_SETREDRAW, FALSE, 0);
    ::SendMessage(list, LB_DELETESTRING, 0, 0);
  }
  LRESULT index = ::SendMessage(list, LB_ADDSTRING, 0, LPARAM(text));
  if (index >= 0) ::SendMessage(list, LB_SETTOPINDEX, WPARAM(index), 0);
  ::SendMessage(list, WM_SETREDRAW, TRUE, 0);
  ::UpdateWindow(list);
}

void CLogWindow::ClearLines() { ::SendDlgItemMessage(m_hWnd, 107, LB_RESETCONTENT, 0, 0); }

int CLogWindow::LineCount() { return int(::SendDlgItemMessage(m_hWnd, 107, LB_GETCOUNT, 0, 0)); }

std::string CLogWindow::Line(int index) {
  char text[160] = "";
  // A bad index gives LB_ERR, which passes this test, but LB_GETTEXT then fails too and the text
  // stays empty.
  if (::SendDlgItemMessage(m_hWnd, 107, LB_GETTEXTLEN, WPARAM(index), 0) >= LRESULT(sizeof text)) return "";
  ::SendDlgItemMessage(m_hWnd, 107, LB_GETTEXT, WPARAM(index), LPARAM(text));
  return text;
}

void CLogWindow::OnCancel() {
  // Closing the window switches its channel off, as the frame's toggle does.
  CVnftpDoc* doc = CurrentSession();
  if (m_nKind == LOG_PROTOCOL) {
    if (doc) doc->m_bProtocolLogShown = 0;
    VerboseOffProtocolLog();
  } else {
    if (doc) doc->m_bListingShown = 0;
    VerboseOffListingLog();
  }
  // A modeless dialog must be destroyed here; the base class would only end a modal loop and hide
  // it.
  DestroyWindow();
}

void CLogWindow::PostNcDestroy() {
  if (CSplitWnd1* frame = MainFrame()) {
    if (frame->m_pProtocolLog == this) frame->m_pProtocolLog = nullptr;
    if (frame->m_pListingLog == this) frame->m_pListingLog = nullptr;
  }
  delete this;
}
