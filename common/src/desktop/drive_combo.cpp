// The drive combo box: its items come from LB_DIR's drive listing (in a
// hidden list box of its own for the time of the fill), each drive's class,
// and its volume label (DOS find-first) or network name (WNetGetConnection).
#include "common/drive_combo.h"

#include <cstring>
#include <string>

#include "win/dosrt.h"
#include "win/wnet.h"

namespace {

constexpr int kNetNameSize = 64;
constexpr int kItemTextSize = 4 + kNetNameSize;  // "c:  ", the longest name and a NUL

// The drives as LB_DIR lists them ("[-c-]"), lower case.
std::string ListedEntry(HWND list, int i) {
  LRESULT length = ::SendMessage(list, LB_GETTEXTLEN, WPARAM(i), 0);
  if (int16_t(length) < 0) return "";
  std::string text(size_t(WORD(length)) + 1, '\0');
  ::SendMessage(list, LB_GETTEXT, WPARAM(i), LPARAM(text.data()));
  text.resize(strnlen(text.data(), text.size()));
  AnsiLower(text.data());
  return text;
}

// Appends src to the item text, as much as fits.
void Append(char (&text)[kItemTextSize], const char* src) {
  size_t used = strlen(text);
  lstrcpyn(text + used, src, int(kItemTextSize - used));
}

// The volume label without its dot ("system d.isk" gives "system disk"),
// or "" when the drive has none.
void AppendLabel(char (&text)[kItemTextSize], char letter) {
  char pattern[] = "?:\\*.*";
  pattern[0] = letter;
  find_t found{};
  if (_dos_findfirst(pattern, _A_VOLID, &found) != 0) return;
  found.name[sizeof found.name - 1] = '\0';
  AnsiLower(found.name);
  char label[sizeof found.name] = "";
  const char* dot = strchr(found.name, '.');
  size_t base = dot ? size_t(dot - found.name) : strlen(found.name);
  if (base > 8) base = 8;
  memcpy(label, found.name, base);
  label[base] = '\0';
  if (dot) lstrcpyn(label + base, dot + 1, int(sizeof label - base));
  Append(text, label);
}

void AppendNetName(char (&text)[kItemTextSize], char letter) {
  char local[3] = {char(letter - 'a' + 'A'), ':', '\0'};
  char remote[kNetNameSize] = "";
  UINT size = sizeof remote;
  if (WNetGetConnection(local, remote, &size) != WN_SUCCESS) return;
  remote[sizeof remote - 1] = '\0';
  AnsiLower(remote);
  Append(text, remote);
}

}  // namespace

CDriveCombo::~CDriveCombo() = default;

void CDriveCombo::FillDrives() {
  if (!m_hWnd) return;
  HDC hdc = ::GetDC(m_hWnd);
  HFONT font = HFONT(::SendMessage(m_hWnd, WM_GETFONT, 0, 0));
  HGDIOBJ old_font = hdc && font ? ::SelectObject(hdc, font) : 0;
  ResetContent();
  HWND list = ::CreateWindow("LISTBOX", "", WS_POPUP | LBS_HASSTRINGS, 0, 0, 10, 10, 0, 0, AfxGetInstanceHandle(),
                             nullptr);
  if (list) ::SendMessage(list, LB_DIR, DDL_DRIVES | DDL_EXCLUSIVE, LPARAM("*"));
  const int count = list ? int(int16_t(::SendMessage(list, LB_GETCOUNT, 0, 0))) : 0;
  const int current = _getdrive() - 1;
  m_nMaxWidth = 0;
  for (int i = 0; i < count; ++i) {
    std::string entry = ListedEntry(list, i);
    if (entry.size() < 3) continue;
    const char letter = entry[2];
    const int drive = letter - 'a';
    const int drive_class = GetDriveClass(drive);
    if (drive_class <= 1) continue;  // out of range, unknown or not there
    char text[kItemTextSize] = {letter, ':', ' ', ' ', '\0'};
    if (drive_class == DRIVE_FIXED || drive_class == DRIVE_RAMDISK) AppendLabel(text, letter);
    else if (drive_class == DRIVE_REMOTE) AppendNetName(text, letter);
    if (hdc) {
      SIZE extent{};
      ::GetTextExtentPoint(hdc, text, int(strlen(text)), &extent);
      if (extent.cx > m_nMaxWidth) m_nMaxWidth = short(extent.cx);
    }
    int index = AddString(text);
    if (index < 0) continue;
    SetItemData(index, MAKELONG(drive, drive_class));
    if (drive == current) SetCurSel(index);
  }
  if (list) ::DestroyWindow(list);
  if (hdc) {
    if (old_font) ::SelectObject(hdc, old_font);
    ::ReleaseDC(m_hWnd, hdc);
  }
}

void CDriveCombo::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) { DrawDriveItem(lpDrawItemStruct, TRUE); }

void CDriveCombo::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
  MeasureListItem(lpMeasureItemStruct, m_hWnd);
}
