/*
 * Shows the files that match the filter in a list box that fills its view, and hands back the
 * chosen names. The box is made with the view, sized by each size message and first filled at the
 * initial update; a later change of filter or directory shows only after another Refill. Names and
 * selection live in the list box alone, so SelectedFiles asks it anew at each call.
 */
#include "file_list_view.h"

#include <sstream>

#include "vnprint_doc.h"
#include "vnprint_ids.h"

IMPLEMENT_DYNCREATE(CFileListView, CView)
BEGIN_MESSAGE_MAP(CFileListView, CView)
ON_WM_CREATE()
ON_WM_SIZE()
END_MESSAGE_MAP()

int CFileListView::OnCreate(LPCREATESTRUCT lpcs) {
  if (CView::OnCreate(lpcs) == -1) return -1;
  // The 10 by 10 size only serves until OnSize fits the list to the view.
  m_hList = CreateWindow("listbox", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_MULTIPLESEL | LBS_SORT | LBS_NOTIFY,
                         0, 0, 10, 10, m_hWnd, HMENU(IDC_FILE_LIST), AfxGetInstanceHandle(), nullptr);
  return m_hList ? 0 : -1;
}

void CFileListView::OnSize(UINT, int cx, int cy) {
  if (m_hList) ::MoveWindow(m_hList, 0, 0, cx, cy, TRUE);
}

void CFileListView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  Refill();
}

void CFileListView::Refill() {
  if (!m_hList) return;
  auto* doc = static_cast<CVnprintDoc*>(GetDocument());
  CString filter = doc ? doc->CurrentFilter() : CString("*.*");
  ::SendMessage(m_hList, WM_SETREDRAW, FALSE, 0);
  ::SendMessage(m_hList, LB_RESETCONTENT, 0, 0);
  // Several patterns, split at blanks and commas, make one sorted list.
  std::string patterns(static_cast<LPCSTR>(filter));
  // The stream below splits at white space only, so commas have to become blanks first.
  for (char& c : patterns)
    if (c == ',') c = ' ';
  std::istringstream in(patterns);
  for (std::string pattern; in >> pattern;)
    ::SendMessage(m_hList, LB_DIR, DDL_ARCHIVE, LPARAM(pattern.c_str()));
  ::SendMessage(m_hList, WM_SETREDRAW, TRUE, 0);
  ::InvalidateRect(m_hList, nullptr, TRUE);
}

std::vector<std::string> CFileListView::SelectedFiles() const {
  std::vector<std::string> files;
  if (!m_hList) return files;
  int count = int(::SendMessage(m_hList, LB_GETSELCOUNT, 0, 0));
  // LB_ERR is negative and leaves here too, before the count becomes a vector size.
  if (count <= 0) return files;
  std::vector<int> items(static_cast<size_t>(count));
  count = int(::SendMessage(m_hList, LB_GETSELITEMS, WPARAM(count), LPARAM(items.data())));
  for (int i = 0; i < count; ++i) {
    char name[260];
    int length = int(::SendMessage(m_hList, LB_GETTEXTLEN, WPARAM(items[size_t(i)]), 0));
    // The buffer holds 259 characters and the terminator; a longer name is left out rather than
    // cut.
    if (length <= 0 || length >= int(sizeof name)) continue;
    ::SendMessage(m_hList, LB_GETTEXT, WPARAM(items[size_t(i)]), LPARAM(name));
    files.emplace_back(name);
  }
  return files;
}
