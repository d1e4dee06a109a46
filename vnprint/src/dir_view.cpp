// The directory pane: the components of the current path (each with the
// open-folder picture, the current one with its own), then the current
// directory's subdirectories, indented by depth; a double click on a
// component or a subdirectory goes there.
#include <cstring>

#include "common/drive_items.h"
#include "file_kinds.h"
#include "panes.h"
#include "print_frame.h"
#include "vnprint_dialog_ids.h"
#include "vnprint_ids.h"
#include "win/dosrt.h"

IMPLEMENT_DYNCREATE(CDirView, CFormView)
BEGIN_MESSAGE_MAP(CDirView, CFormView)
ON_WM_SIZE()
ON_WM_DRAWITEM()
ON_WM_MEASUREITEM()
ON_LBN_DBLCLK(IDC_DIR_LIST, OnDirDoubleClick)
END_MESSAGE_MAP()

namespace {

// The kind of an item, kept in the high word of its item data; the low word holds its depth for
// the indent.
constexpr WORD kSubdirectory = 10, kAncestor = 11, kCurrent = 12;

// Handed out by SharedPath as a plain pointer, so whoever writes to it must keep to 260 bytes, NUL
// included.
thread_local char shared_path[260] = "";

std::string ListText(HWND list) {
  char text[260] = "";
  ::GetWindowText(list, text, sizeof text);
  return text;
}

std::string ItemText(HWND list, int item) {
  char text[260] = "";
  // A text too long for the buffer comes back empty and is not cut, so no caller works with half a
  // name.
  if (::SendMessage(list, LB_GETTEXTLEN, WPARAM(item), 0) < int(sizeof text))
    ::SendMessage(list, LB_GETTEXT, WPARAM(item), LPARAM(text));
  return text;
}

}  // namespace

char* SharedPath() { return shared_path; }

// The hidden list is a child of the frame's toolbar, not of the view. The result is 0 while the
// frame, the bar or the list doesn't exist, and FillDirList then does nothing.
HWND HiddenListOf(CWnd* view) {
  CFrameWnd* frame = view->GetParentFrame();
  HWND bar = frame ? ::GetDlgItem(frame->m_hWnd, AFX_IDW_TOOLBAR) : 0;
  return bar ? ::GetDlgItem(bar, IDC_HIDDEN_LIST) : 0;
}

CDirView::CDirView() : CFormView(IDD_DIR_FORM) {}

HWND CDirView::List() const { return m_hWnd ? ::GetDlgItem(m_hWnd, IDC_DIR_LIST) : 0; }

void CDirView::OnInitialUpdate() {
  CFormView::OnInitialUpdate();
  Refill();
}

void CDirView::Refill() {
  char path[260] = "";
  // When the current directory can't be read, the list keeps what it showed.
  if (_getcwd(path, sizeof path)) FillDirList(path);
}

void CDirView::OnSize(UINT, int cx, int cy) {
  if (HWND list = List()) ::MoveWindow(list, 0, 0, cx, cy, TRUE);
}

void CDirView::OnDrawItem(int, DRAWITEMSTRUCT* lpDrawItemStruct) { DrawDriveItem(lpDrawItemStruct, FALSE); }

void CDirView::OnMeasureItem(int nIDCtl, MEASUREITEMSTRUCT* lpMeasureItemStruct) {
  MeasureListItem(lpMeasureItemStruct, m_hWnd ? ::GetDlgItem(m_hWnd, nIDCtl) : 0);
}

// Rebuilds the list from a path: first its components, then the subdirectories, which LB_DIR
// collects in the hidden list so that they can be stripped of brackets and given item data.
// Redrawing is off meanwhile, and must be turned on again before the end.
void CDirView::FillDirList(const char* given) {
  HWND list = List();
  HWND hidden = HiddenListOf(this);
  if (!list || !hidden) return;
  std::string path = given ? given : "";
  if (path.size() > 259) path.resize(259);
  // Without its last backslash "c:\" becomes "c:", and the pattern below comes out as "c:\*.*"
  // with a single one.
  if (!path.empty() && path.back() == '\\') path.pop_back();
  ::SendMessage(list, WM_SETREDRAW, FALSE, 0);
  ::SendMessage(list, LB_RESETCONTENT, 0, 0);
  ::SendMessage(hidden, LB_RESETCONTENT, 0, 0);
  // AnsiLower changes a NUL-terminated text in place, hence the writable copy.
  std::vector<char> lowered(path.begin(), path.end());
  lowered.push_back('\0');
  AnsiLower(lowered.data());
  path = lowered.data();
  ::SetWindowText(list, path.c_str());

  std::vector<std::string> parts = PathComponents(path);
  for (size_t i = 0; i < parts.size(); ++i) {
    int item = int(::SendMessage(list, LB_ADDSTRING, 0, LPARAM(parts[i].c_str())));
    // The last component is the current directory: of three, items 0 and 1 get kAncestor and item
    // 2 gets kCurrent.
    WORD picture = i + 1 == parts.size() ? kCurrent : kAncestor;
    ::SendMessage(list, LB_SETITEMDATA, WPARAM(item), MAKELONG(WORD(i), picture));
  }
  std::string pattern = path + "\\*.*";
  ::SendMessage(hidden, LB_DIR, DDL_EXCLUSIVE | DDL_DIRECTORY, LPARAM(pattern.c_str()));
  int count = int(::SendMessage(hidden, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    std::string entry = ItemText(hidden, i);
    if (entry.size() < 3 || entry.front() != '[' || entry.back() != ']') continue;
    std::string name = entry.substr(1, entry.size() - 2);
    if (name.empty() || name[0] == '.' || name[0] == '-') continue;  // "[..]" and drives
    // Subdirectories share one depth, parts.size(), one step further in than the current
    // directory.
    int item = int(::SendMessage(list, LB_ADDSTRING, 0, LPARAM(name.c_str())));
    ::SendMessage(list, LB_SETITEMDATA, WPARAM(item), MAKELONG(WORD(parts.size()), kSubdirectory));
  }
  ::SendMessage(list, WM_SETREDRAW, TRUE, 0);
  ::InvalidateRect(list, nullptr, TRUE);
  // The components were added first, so this is the current directory's item. It counts on the
  // list keeping the order of adding, as OnDirDoubleClick does.
  int last = int(parts.size()) - 1;
  RECT client;
  ::GetClientRect(list, &client);
  int height = int(::SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
  int items = int(::SendMessage(list, LB_GETCOUNT, 0, 0));
  // When the items don't all fit, the list is scrolled to show the parent just above the current
  // directory: with last at 3, item 2 comes to the top.
  if (height > 0 && items * height > client.bottom) ::SendMessage(list, LB_SETTOPINDEX, WPARAM(last > 0 ? last - 1 : 0), 0);
  if (last >= 0) ::SendMessage(list, LB_SETCURSEL, WPARAM(last), 0);
}

void CDirView::OnDirDoubleClick() {
  HWND list = List();
  int item = int(::SendMessage(list, LB_GETCURSEL, 0, 0));
  if (item < 0) return;
  DWORD data = DWORD(::SendMessage(list, LB_GETITEMDATA, WPARAM(item), 0));
  std::string path;
  switch (HIWORD(data)) {
    case kAncestor:
      // Joins the components down to the one clicked. No backslash goes between items 0 and 1, so
      // item 0 has to bring its own: "c:\", "dos" and "bin" give "c:\dos\bin".
      for (int i = 0; i <= item; ++i) {
        std::string part = ItemText(list, i);
        if (i > 1) path += '\\';
        path += part;
      }
      break;
    case kSubdirectory:
      // FillDirList left the current path, without a closing backslash, as the list's window text.
      path = ListText(list) + "\\" + ItemText(list, item);
      break;
    default:
      return;  // the current directory already
  }
  // The directory is changed before any text or list, so a failure leaves the pane as it was.
  if (path.size() >= 260 || _chdir(path.c_str()) != 0) return;
  ::SetDlgItemText(m_hWnd, IDC_DIR_PATH, path.c_str());
  ::SetWindowText(list, path.c_str());
  FillDirList(path.c_str());
  if (auto* frame = dynamic_cast<CPrintFrame*>(GetParentFrame()))
    if (CFilesView* files = frame->FileView()) files->Refill();
}
