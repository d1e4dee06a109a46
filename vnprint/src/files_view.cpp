// The file pane: the files of the current directory that match the
// current filter, in one sorted list however many patterns the filter
// has, each with the picture of its kind; several can be chosen at once.
#include <algorithm>
#include <cstring>

#include "common/drive_items.h"
#include "common/transparent_bitmap.h"
#include "file_kinds.h"
#include "messages.h"
#include "panes.h"
#include "vnprint_dialog_ids.h"
#include "vnprint_doc.h"
#include "vnprint_ids.h"

IMPLEMENT_DYNCREATE(CFilesView, CFormView)
BEGIN_MESSAGE_MAP(CFilesView, CFormView)
ON_WM_SIZE()
ON_WM_DRAWITEM()
ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

namespace {

constexpr int kTextGap = 4;

// Text of 260 characters or more comes back empty, as the terminator would not fit; callers that
// collect names skip an empty result.
std::string ItemText(HWND list, int item) {
  char text[260] = "";
  if (::SendMessage(list, LB_GETTEXTLEN, WPARAM(item), 0) < int(sizeof text))
    ::SendMessage(list, LB_GETTEXT, WPARAM(item), LPARAM(text));
  return text;
}

// A null bitmap, or one that cannot be queried, counts as 0 by 0, so a row without a picture still
// gets its text, only further left.
SIZE BitmapSize(HBITMAP bitmap) {
  BITMAP b{};
  if (!bitmap || !GetObject(bitmap, sizeof b, &b)) return SIZE{0, 0};
  return SIZE{short(b.bmWidth), short(b.bmHeight)};
}

}  // namespace

// The pictures are indexed by the number GetFileKind returns, so the three bitmap resources must
// have consecutive ids in the order other, text, binary. Loading goes on after a failure, and one
// message covers however many are missing.
CFilesView::CFilesView() : CFormView(IDD_FILES_FORM) {
  bool all = true;
  for (int kind = 0; kind < 3; ++kind) {
    m_pictures[kind] = LoadBitmap(MessageLibrary(), MAKEINTRESOURCE(IDB_FILE_OTHER + kind));
    all = all && m_pictures[kind];
  }
  if (!all) {
    char text[200];
    LoadMessageText(IDS_NO_FILE_PICTURES, text, sizeof text);
    AfxMessageBox(text, MB_OK);
  }
}

// The view owns the bitmaps it loaded; one that failed to load is null and is passed over.
CFilesView::~CFilesView() {
  for (HBITMAP& picture : m_pictures) {
    if (picture) DeleteObject(picture);
    picture = 0;
  }
}

// The control is looked up at each call, and the result is 0 while the view has no window, so
// callers test it.
HWND CFilesView::List() const { return m_hWnd ? ::GetDlgItem(m_hWnd, IDC_FILES_LIST) : 0; }

void CFilesView::OnInitialUpdate() {
  CFormView::OnInitialUpdate();
  Refill();
}

void CFilesView::Refill() {
  auto* doc = dynamic_cast<CVnprintDoc*>(GetDocument());
  CString filter = doc ? doc->CurrentFilter() : CString("*.*");
  FillFileList(filter);
}

void CFilesView::OnSize(UINT, int cx, int cy) {
  if (HWND list = List()) ::MoveWindow(list, 0, 0, cx, cy, TRUE);
}

void CFilesView::OnMeasureItem(int nIDCtl, MEASUREITEMSTRUCT* lpMeasureItemStruct) {
  // The measure structure carries a control id but no window handle, hence the lookup.
  MeasureListItem(lpMeasureItemStruct, m_hWnd ? ::GetDlgItem(m_hWnd, nIDCtl) : 0);
}

void CFilesView::OnDrawItem(int, DRAWITEMSTRUCT* lpDrawItemStruct) { DrawFileItem(lpDrawItemStruct); }

// Works in two passes: every pattern adds its matches to the hidden list, then the names are
// copied to the visible one with their kinds. A null filter counts as empty and leaves the list
// empty.
void CFilesView::FillFileList(const char* filter) {
  HWND list = List();
  HWND hidden = HiddenListOf(this);
  if (!list || !hidden) return;
  auto* doc = dynamic_cast<CVnprintDoc*>(GetDocument());
  std::string text = doc ? static_cast<LPCSTR>(doc->m_strTextExtensions) : "";
  std::string binary = doc ? static_cast<LPCSTR>(doc->m_strBinaryExtensions) : "";
  ::SendMessage(list, WM_SETREDRAW, FALSE, 0);
  ::SendMessage(list, LB_RESETCONTENT, 0, 0);
  ::SendMessage(hidden, LB_RESETCONTENT, 0, 0);
  for (const std::string& pattern : FilterPatterns(filter ? filter : ""))
    ::SendMessage(hidden, LB_DIR, DDL_ARCHIVE, LPARAM(pattern.c_str()));
  int count = int(::SendMessage(hidden, LB_GETCOUNT, 0, 0));
  std::string previous;
  for (int i = 0; i < count; ++i) {
    std::string name = ItemText(hidden, i);
    // A file two patterns match is listed once.
    if (name.empty() || name == previous) continue;
    // Only the name just before is compared, so dropping duplicates relies on the hidden list
    // keeping equal names next to each other.
    previous = name;
    // The index returned by the add is used for the item data, since a sorted list may place the
    // name anywhere. The kind goes in the high word: kind 2 is stored as 0x00020000, and
    // DrawFileItem reads it back with HIWORD.
    int item = int(::SendMessage(list, LB_ADDSTRING, 0, LPARAM(name.c_str())));
    ::SendMessage(list, LB_SETITEMDATA, WPARAM(item), MAKELONG(0, WORD(GetFileKind(name, text, binary))));
  }
  ::SendMessage(list, WM_SETREDRAW, TRUE, 0);
  ::InvalidateRect(list, nullptr, TRUE);
}

std::vector<std::string> CFilesView::SelectedFiles() const {
  std::vector<std::string> files;
  HWND list = List();
  if (!list) return files;
  int count = int(::SendMessage(list, LB_GETSELCOUNT, 0, 0));
  // No selection and LB_ERR both end here, so the vector is never sized with a negative count.
  if (count <= 0) return files;
  std::vector<int> items(static_cast<size_t>(count));
  count = int(::SendMessage(list, LB_GETSELITEMS, WPARAM(count), LPARAM(items.data())));
  for (int i = 0; i < count; ++i) {
    std::string name = ItemText(list, items[size_t(i)]);
    if (!name.empty()) files.push_back(name);
  }
  return files;
}

void CFilesView::DrawFileItem(DRAWITEMSTRUCT* lpDrawItem) {
  // An empty list box asks for its focus to be drawn with item -1. Only the low 16 bits are looked
  // at, so 0xFFFF and 0xFFFFFFFF both read as -1.
  if (!lpDrawItem || int16_t(lpDrawItem->itemID) < 0) return;
  const DRAWITEMSTRUCT& dis = *lpDrawItem;
  HDC hdc = dis.hDC;
  std::string text = ItemText(dis.hwndItem, int16_t(dis.itemID));
  WORD kind = HIWORD(dis.itemData);
  HBITMAP picture = kind < 3 ? m_pictures[kind] : m_pictures[0];
  // With a picture 16 wide in a row that starts at 0, the text starts at 20.
  const int text_x = dis.rcItem.left + BitmapSize(picture).cx + kTextGap;
  if (dis.itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) {
    const bool selected = (dis.itemState & ODS_SELECTED) != 0;
    COLORREF old_text = 0, old_bk = 0;
    if (selected) {
      old_text = SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      old_bk = SetBkColor(hdc, GetSysColor(COLOR_HIGHLIGHT));
    }
    // ETO_OPAQUE fills the whole row with the background colour, so the picture has to be drawn
    // after the text or it would be wiped out.
    ExtTextOut(hdc, text_x, dis.rcItem.top, ETO_OPAQUE, &dis.rcItem, text.data(), UINT(text.size()), nullptr);
    DrawTransparentBitmap(hdc, dis.rcItem.left, dis.rcItem.top, picture, RGB(255, 255, 255));
    // The device context is the list's own, so its colours are put back before the next row uses
    // it.
    if (selected) {
      SetTextColor(hdc, old_text);
      SetBkColor(hdc, old_bk);
    }
  }
  // DrawFocusRect works by XOR: on a focus change a second call removes the frame, and after the
  // row was refilled above one call draws it again.
  if ((dis.itemAction & ODA_FOCUS) || (dis.itemState & ODS_FOCUS)) DrawFocusRect(hdc, &dis.rcItem);
}
