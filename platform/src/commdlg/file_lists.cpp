// The lists of the file dialogs: the files of the current directory that
// match the patterns (LB_DIR, so in lower case as DOS lists them), the
// directory list (the path from the root down, each part one level further
// in, then the subdirectories; drawn with folders when the template makes
// it owner-drawn), the filter's descriptions, and the drives ("c:").
#include <algorithm>
#include <cctype>
#include <cstring>

#include "commdlg/file_dialog.h"
#include "user/controls/listbox.h"
#include "win/dosrt.h"

namespace win16::commdlg {
namespace {

constexpr int kIndent = 8;  // pixels a level
constexpr int kFolderWidth = 16;

std::string Lower(std::string s) {
  // The cast keeps bytes above 127 from becoming negative values, for which tolower is undefined.
  for (char& c : s) c = char(tolower((unsigned char)c));
  return s;
}

// "C:\VANTREL\SPOOL" as {"c:\", "vantrel", "spool"}.
std::vector<std::string> PathParts(const std::string& dir) {
  // The first three characters stay together, so the root keeps its backslash and "C:\" alone
  // gives one part. The scan goes on behind them and skips empty parts.
  std::vector<std::string> parts{Lower(dir.substr(0, 3))};
  size_t at = 3;
  while (at < dir.size()) {
    size_t end = dir.find('\\', at);
    if (end == std::string::npos) end = dir.size();
    if (end > at) parts.push_back(Lower(dir.substr(at, end - at)));
    at = end + 1;
  }
  return parts;
}

std::vector<std::string> Subdirectories() {
  std::vector<std::string> out;
  find_t found{};
  // _A_SUBDIR adds directories to the ordinary files rather than selecting them alone, so the
  // attribute is tested again below. Hidden and system directories are not asked for and stay out.
  for (unsigned err = _dos_findfirst("*.*", _A_SUBDIR | _A_RDONLY | _A_ARCH, &found); err == 0;
       err = _dos_findnext(&found)) {
    std::string name = found.name;
    if ((found.attrib & _A_SUBDIR) && name != "." && name != "..") out.push_back(Lower(name));
  }
  // Sorted here because Refresh inserts the names at fixed places, which bypasses any sorting by
  // the list box.
  std::sort(out.begin(), out.end());
  return out;
}

// Packs the level into the low word and the open flag into the high word; DrawItem unpacks them
// for the indent and the folder's colour.
LPARAM ItemData(int depth, bool open) { return MAKELPARAM(depth, open ? 1 : 0); }

void Fill(HWND list, UINT reset, UINT add, const std::vector<std::string>& items) {
  // Redrawing stays off while the items change, so the control repaints once, through the
  // InvalidateRect at the end.
  SendMessage(list, WM_SETREDRAW, FALSE, 0);
  SendMessage(list, reset, 0, 0);
  // Index -1 appends, so the items keep the order of the vector.
  for (const std::string& s : items) SendMessage(list, add, WPARAM(-1), LPARAM(s.c_str()));
  SendMessage(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
}

// A folder of 16 by 12 pixels: a tab on top, open ones with a lighter face.
void DrawFolder(HDC hdc, int x, int y, bool open) {
  HBRUSH frame = HBRUSH(GetStockObject(BLACK_BRUSH));
  HBRUSH face = CreateSolidBrush(open ? RGB(255, 255, 128) : RGB(192, 192, 0));
  // The tab's bottom row, y + 2, is also the body's top row, so the body is drawn second and its
  // frame closes the shape.
  RECT tab{int16_t(x + 1), int16_t(y), int16_t(x + 7), int16_t(y + 3)};
  RECT body{int16_t(x), int16_t(y + 2), int16_t(x + 15), int16_t(y + 12)};
  FillRect(hdc, &tab, face);
  FrameRect(hdc, &tab, frame);
  FillRect(hdc, &body, face);
  FrameRect(hdc, &body, frame);
  DeleteObject(face);
}

}  // namespace

void FillTypes(HWND dialog, const FileDialog& d, int index) {
  HWND combo = GetDlgItem(dialog, cmb1);
  if (!combo) return;
  std::vector<std::string> items;
  // Items go in filter order, so a position in cmb1 is also an index into d.filters.
  for (const Filter& f : d.filters) items.push_back(f.description);
  Fill(combo, CB_RESETCONTENT, CB_INSERTSTRING, items);
  if (!items.empty()) SendMessage(combo, CB_SETCURSEL, WPARAM(index), 0);
}

void FillDrives(HWND dialog) {
  HWND combo = GetDlgItem(dialog, cmb2);
  if (!combo) return;
  // The drives as LB_DIR lists them ("[-c-]"), network drives included.
  std::vector<std::string> drives, items;
  // DDL_EXCLUSIVE leaves ordinary files out, and the test below takes only the five-character
  // drive form: "[-c-]" becomes "c:". Nothing is selected here; Refresh does that, so it has to
  // run after this.
  user::controls::DirectoryEntries("*.*", DDL_DRIVES | DDL_EXCLUSIVE, &drives);
  for (const std::string& d : drives)
    if (d.size() == 5 && d.rfind("[-", 0) == 0) items.push_back(std::string(1, d[2]) + ":");
  Fill(combo, CB_RESETCONTENT, CB_INSERTSTRING, items);
}

void Refresh(HWND dialog, const FileDialog& d) {
  std::string dir = CurrentDirectory();
  if (HWND files = GetDlgItem(dialog, lst1)) {
    SendMessage(files, WM_SETREDRAW, FALSE, 0);
    SendMessage(files, LB_RESETCONTENT, 0, 0);
    // LB_DIR adds to what the list holds, so several patterns build up one list after the single
    // reset. PatternList returns at least one pattern, so the list is never left without a query.
    for (const std::string& p : PatternList(d.patterns)) SendMessage(files, LB_DIR, DDL_READWRITE, LPARAM(p.c_str()));
    SendMessage(files, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(files, nullptr, TRUE);
  }
  if (HWND dirs = GetDlgItem(dialog, lst2)) {
    std::vector<std::string> parts = PathParts(dir);
    SendMessage(dirs, WM_SETREDRAW, FALSE, 0);
    SendMessage(dirs, LB_RESETCONTENT, 0, 0);
    // The item's index equals its level here. For "C:\VANTREL\SPOOL" the path takes items 0 to 2
    // and the subdirectories follow from item 3, all at level 3. DirectoryOfItem relies on this
    // order.
    for (size_t i = 0; i < parts.size(); ++i) {
      int at = int(SendMessage(dirs, LB_INSERTSTRING, WPARAM(-1), LPARAM(parts[i].c_str())));
      if (at >= 0) SendMessage(dirs, LB_SETITEMDATA, WPARAM(at), ItemData(int(i), true));
    }
    for (const std::string& sub : Subdirectories()) {
      int at = int(SendMessage(dirs, LB_INSERTSTRING, WPARAM(-1), LPARAM(sub.c_str())));
      if (at >= 0) SendMessage(dirs, LB_SETITEMDATA, WPARAM(at), ItemData(int(parts.size()), false));
    }
    // The last path part is the current directory itself, item 2 in that example.
    SendMessage(dirs, LB_SETCURSEL, WPARAM(parts.size() - 1), 0);
    SendMessage(dirs, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(dirs, nullptr, TRUE);
  }
  SetDlgItemText(dialog, stc1, Lower(dir).c_str());
  if (HWND drives = GetDlgItem(dialog, cmb2)) {
    std::string letter = Lower(dir.substr(0, 2));
    // Searches from the top for an item that begins with "c:" or the like. When the drive is not
    // listed, -1 clears the selection.
    LRESULT at = SendMessage(drives, CB_FINDSTRING, WPARAM(-1), LPARAM(letter.c_str()));
    SendMessage(drives, CB_SETCURSEL, WPARAM(at == CB_ERR ? -1 : at), 0);
  }
}

std::optional<std::string> DirectoryOfItem(HWND dialog, int index) {
  HWND dirs = GetDlgItem(dialog, lst2);
  if (!dirs || index < 0 || index >= int(SendMessage(dirs, LB_GETCOUNT, 0, 0))) return std::nullopt;
  std::string dir = CurrentDirectory();
  // Splits the current directory again instead of storing paths with the items, so an index is
  // meaningful only while the list still shows that directory.
  std::vector<std::string> parts = PathParts(dir);
  if (size_t(index) < parts.size()) {
    std::string path = parts[0];
    // The root already ends in a backslash, so a separator goes in only from the second part on:
    // index 2 gives "c:\vantrel\spool", index 0 just "c:\".
    for (int i = 1; i <= index; ++i) path += (i > 1 ? "\\" : "") + parts[size_t(i)];
    return path;
  }
  char name[260] = "";
  // LB_GETTEXT takes no buffer size, so the length is checked first, leaving room for the NUL.
  if (SendMessage(dirs, LB_GETTEXTLEN, WPARAM(index), 0) >= LRESULT(sizeof name)) return std::nullopt;
  SendMessage(dirs, LB_GETTEXT, WPARAM(index), LPARAM(name));
  return dir + (dir.back() == '\\' ? "" : "\\") + name;
}

void MeasureItem(HWND dialog, MEASUREITEMSTRUCT* item) {
  HDC hdc = GetDC(dialog);
  HFONT font = HFONT(SendMessage(dialog, WM_GETFONT, 0, 0));
  // A fresh DC holds the system font, so the dialog's own font is selected before measuring and
  // put back before the DC is released.
  HGDIOBJ old = font ? SelectObject(hdc, font) : 0;
  TEXTMETRIC tm{};
  GetTextMetrics(hdc, &tm);
  if (old) SelectObject(hdc, old);
  ReleaseDC(dialog, hdc);
  // At least 14 pixels, so the 12-pixel folder keeps one pixel free above and below.
  item->itemHeight = UINT(std::max(tm.tmHeight, 14));
}

void DrawItem(HWND, const DRAWITEMSTRUCT* item) {
  // An item number of -1 means an empty list: there is no text to fetch, only the focus to show.
  if (item->itemID == UINT(-1)) {
    if (item->itemState & ODS_FOCUS) DrawFocusRect(item->hDC, &item->rcItem);
    return;
  }
  if (item->itemAction == ODA_FOCUS) {
    DrawFocusRect(item->hDC, &item->rcItem);
    return;
  }
  HDC hdc = item->hDC;
  bool selected = (item->itemState & ODS_SELECTED) != 0;
  COLORREF old_text = SetTextColor(hdc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  COLORREF old_bk = SetBkColor(hdc, GetSysColor(COLOR_WINDOW));
  HBRUSH back = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
  FillRect(hdc, &item->rcItem, back);
  DeleteObject(back);
  char text[260] = "";
  UINT get_len = item->CtlType == ODT_COMBOBOX ? CB_GETLBTEXTLEN : LB_GETTEXTLEN;
  UINT get = item->CtlType == ODT_COMBOBOX ? CB_GETLBTEXT : LB_GETTEXT;
  if (SendMessage(item->hwndItem, get_len, item->itemID, 0) < LRESULT(sizeof text))
    SendMessage(item->hwndItem, get, item->itemID, LPARAM(text));
  int x = item->rcItem.left + 2;
  // Only the directory list carries packed item data. At level 2 the folder starts at left + 2 +
  // 16 = left + 18, and the text 19 pixels further, at left + 37.
  if (item->CtlID == lst2 && item->CtlType == ODT_LISTBOX) {
    x += LOWORD(item->itemData) * kIndent;
    int y = (item->rcItem.top + item->rcItem.bottom - 12) / 2;
    DrawFolder(hdc, x, y, HIWORD(item->itemData) != 0);
    x += kFolderWidth + 3;
  }
  SIZE extent{};
  GetTextExtentPoint(hdc, text, int(strlen(text)), &extent);
  // The highlight covers the text with a pixel on either side, not the whole row, and is cut at
  // the item's right edge.
  RECT label{int16_t(x - 1), item->rcItem.top, int16_t(std::min<int>(x + extent.cx + 1, item->rcItem.right)),
             item->rcItem.bottom};
  if (selected) {
    HBRUSH high = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
    FillRect(hdc, &label, high);
    DeleteObject(high);
    SetBkColor(hdc, GetSysColor(COLOR_HIGHLIGHT));
  }
  int mode = SetBkMode(hdc, TRANSPARENT);
  TextOut(hdc, x, (item->rcItem.top + item->rcItem.bottom - extent.cy) / 2, text, int(strlen(text)));
  SetBkMode(hdc, mode);
  if (item->itemState & ODS_FOCUS) DrawFocusRect(hdc, &label);
  SetTextColor(hdc, old_text);
  SetBkColor(hdc, old_bk);
}

}  // namespace win16::commdlg
