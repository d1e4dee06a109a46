// What the controls share: notices to the parent, WM_CTLCOLOR, fonts,
// small drawing and text helpers, and the link between a combo box and its
// parts.
#include <algorithm>
#include <cctype>
#include <vector>

#include "core/core.h"
#include "user/controls/controls.h"

namespace win16::user::controls {
namespace {

// Ties the parts of a combo box to it and gives the controls their common route to the program.
// The two maps lead from a list or an edit to its combo box, and both Notify and ControlColors
// consult them: a part's notices go to the combo box, while its colours come from the combo box's
// parent. The maps last for a session and are emptied by a hook registered at start-up. The
// remaining functions are small wrappers for fonts, drawing, coordinates and text that keep no
// state.
struct Links {
  std::map<HWND, HWND> list_combo, edit_combo;
};
Links& Parts() {
  static Links links;
  return links;
}
void ForgetParts() { Parts() = Links{}; }
const bool kForgetParts = ForgetAtSessionEnd(&ForgetParts);

}  // namespace

// The result is always true; it only lets a file register its function by initialising a constant.
bool ForgetAtSessionEnd(void (*forget)()) {
  core::AddSessionHooks(nullptr, forget);
  return true;
}

void AttachListToCombo(HWND list, HWND combo) { Parts().list_combo[list] = combo; }
void AttachEditToCombo(HWND edit, HWND combo) { Parts().edit_combo[edit] = combo; }
// Entries are not taken out when a window goes, so the combo box is checked with IsWindow and a
// dead one counts as none.
HWND ComboOfList(HWND list) {
  auto it = Parts().list_combo.find(list);
  return it == Parts().list_combo.end() || !IsWindow(it->second) ? 0 : it->second;
}
HWND ComboOfEdit(HWND edit) {
  auto it = Parts().edit_combo.find(edit);
  return it == Parts().edit_combo.end() || !IsWindow(it->second) ? 0 : it->second;
}

HWND NotifyTarget(HWND control) {
  if (HWND combo = ComboOfList(control)) return combo;
  if (HWND combo = ComboOfEdit(control)) return combo;
  return GetParent(control);
}

// Sent, not posted: the handler has run when this returns, and it may have destroyed the control.
// The control's handle is in the low word of lParam and the code in the high word.
void Notify(HWND control, int code) {
  HWND target = NotifyTarget(control);
  if (target) SendMessage(target, WM_COMMAND, ControlId(control), MAKELPARAM(control, WORD(code)));
}

// The brush belongs to the system, so callers must not delete it.
HBRUSH DefaultControlColors(HDC hdc, int type) {
  bool face = type == CTLCOLOR_SCROLLBAR;
  SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(hdc, GetSysColor(face ? COLOR_SCROLLBAR : COLOR_WINDOW));
  return GetSysColorBrush(face ? COLOR_SCROLLBAR : COLOR_WINDOW);
}

HBRUSH ControlColors(HWND control, HDC hdc, int type) {
  HWND parent = GetParent(control);
  if (HWND combo = ComboOfList(control)) parent = GetParent(combo);
  if (HWND combo = ComboOfEdit(control)) parent = GetParent(combo);
  HBRUSH brush = 0;
  if (parent) brush = HBRUSH(SendMessage(parent, WM_CTLCOLOR, WPARAM(hdc), MAKELPARAM(control, WORD(type))));
  // A zero answer also replaces any colours the parent set in the DC.
  return brush ? brush : DefaultControlColors(hdc, type);
}

HFONT FontOrSystem(HFONT font) { return font ? font : HFONT(GetStockObject(SYSTEM_FONT)); }

int FontHeight(HFONT font) {
  HDC hdc = GetDC(0);
  HGDIOBJ old = SelectObject(hdc, FontOrSystem(font));
  TEXTMETRIC tm{};
  GetTextMetrics(hdc, &tm);
  SelectObject(hdc, old);
  ReleaseDC(0, hdc);
  // Never below 1, since the edit divides by it to count rows.
  return std::max(1, tm.tmHeight);
}

int TextWidth(HDC hdc, const std::string& text) {
  if (text.empty()) return 0;
  // The width is the low word of the result, the height the high one.
  return LOWORD(GetTextExtent(hdc, text.data(), int(text.size())));
}

void FillSolid(HDC hdc, const RECT& r, COLORREF color) {
  HBRUSH b = CreateSolidBrush(color);
  FillRect(hdc, &r, b);
  DeleteObject(b);
}

RECT Rect(int left, int top, int right, int bottom) {
  // Coordinates are narrowed to 16 bits, so callers must stay within -32768 to 32767.
  return RECT{int16_t(left), int16_t(top), int16_t(right), int16_t(bottom)};
}

RECT ClientRect(HWND hwnd) {
  RECT r{};
  GetClientRect(hwnd, &r);
  return r;
}

// The right and bottom edges lie outside, so adjoining rectangles share no point.
bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// Signed, because a captured mouse can be left of or above the window: 0xFFFE is -2.
POINT PointOf(LPARAM lParam) { return POINT{int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam))}; }

WORD ControlId(HWND hwnd) { return GetWindowWord(hwnd, GWW_ID); }

DWORD StyleOf(HWND hwnd) { return DWORD(GetWindowLong(hwnd, GWL_STYLE)); }

std::string WindowTextOf(HWND hwnd) {
  int n = GetWindowTextLength(hwnd);
  std::vector<char> buf(size_t(std::max(0, n)) + 1, 0);
  GetWindowText(hwnd, buf.data(), int(buf.size()));
  return buf.data();
}

char MnemonicOf(const std::string& text) {
  // Stops before the last character, so a lone '&' at the end counts for nothing. In "A&&B &Cut"
  // the pair is skipped and the result is 'C'.
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    // The cast is needed because toupper is undefined for negative values, which characters above
    // 127 can have.
    return char(toupper((unsigned char)text[i + 1]));
  }
  return 0;
}

int CompareText(const std::string& a, const std::string& b) { return lstrcmpi(a.c_str(), b.c_str()); }

bool HasPrefix(const std::string& text, const std::string& prefix) {
  // Tested first, so a text shorter than the prefix fails; an empty prefix fits any text.
  if (prefix.size() > text.size()) return false;
  return CompareText(text.substr(0, prefix.size()), prefix) == 0;
}

}  // namespace win16::user::controls
