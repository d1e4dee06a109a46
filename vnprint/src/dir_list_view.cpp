/*
 * Shows the current directory's subdirectories in a plain list box and changes into the one
 * double-clicked. The list box is made with the view and filled at the initial update. The
 * process's current directory carries the state: a double click changes it, then RefreshPanes has
 * the panes filled from it.
 */
#include "dir_list_view.h"

#include <string>

#include "file_list_view.h"
#include "print_frame.h"
#include "win/dosrt.h"

namespace {
constexpr int kDirList = 145;
}

IMPLEMENT_DYNCREATE(CDirListView, CView)
BEGIN_MESSAGE_MAP(CDirListView, CView)
ON_WM_CREATE()
ON_WM_SIZE()
ON_LBN_DBLCLK(kDirList, OnDirDoubleClick)
END_MESSAGE_MAP()

int CDirListView::OnCreate(LPCREATESTRUCT lpcs) {
  if (CView::OnCreate(lpcs) == -1) return -1;
  m_hList = CreateWindow("listbox", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_SORT | LBS_NOTIFY, 0, 0, 10, 10,
                         m_hWnd, HMENU(kDirList), AfxGetInstanceHandle(), nullptr);
  return m_hList ? 0 : -1;
}

void CDirListView::OnSize(UINT, int cx, int cy) {
  // A size message can come before OnCreate has made the list.
  if (m_hList) ::MoveWindow(m_hList, 0, 0, cx, cy, TRUE);
}

void CDirListView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  Refill();
}

void CDirListView::Refill() {
  if (!m_hList) return;
  ::SendMessage(m_hList, LB_RESETCONTENT, 0, 0);
  ::SendMessage(m_hList, LB_DIR, DDL_DIRECTORY | DDL_EXCLUSIVE, LPARAM("*.*"));
  char path[260] = "";
  if (_getcwd(path, sizeof path)) ::SetWindowText(m_hList, path);
}

void CDirListView::OnDirDoubleClick() {
  int item = int(::SendMessage(m_hList, LB_GETCURSEL, 0, 0));
  if (item < 0) return;
  char text[260] = "";
  // The length leaves out the closing NUL, so 259 characters is the longest text that fits.
  if (::SendMessage(m_hList, LB_GETTEXTLEN, WPARAM(item), 0) >= int(sizeof text)) return;
  ::SendMessage(m_hList, LB_GETTEXT, WPARAM(item), LPARAM(text));
  std::string name(text);
  // LB_DIR writes a directory as "[name]"; "[..]" becomes ".." below, which _chdir takes as the
  // parent.
  if (name.size() < 3 || name.front() != '[' || name.back() != ']') return;
  name = name.substr(1, name.size() - 2);
  if (_chdir(name.c_str()) != 0) return;
  RefreshPanes();
}
