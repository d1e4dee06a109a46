// Cursors and icons as far as USER needs them. The system cursors and icons
// are drawn here from small pixel pictures of ours into GDI's icon objects,
// made once per session and never destroyed; SetCursor returns the cursor
// it replaces. The X display shows its own pointer, so a cursor is a handle
// and a shape, never pixels in the framebuffer. A module's own cursors and
// icons come from its resources (made once, kept for the session).
#include <algorithm>
#include <map>
#include <string>

#include "gdi/icons.h"
#include "kernel/resource_forms.h"
#include "user/screen_internal.h"
#include "windows.h"

namespace win16::user {
namespace {

struct CursorState {
  std::map<WORD, HANDLE> system;  // id -> cursor or icon (cursors from 32512, icons offset by 0x100000)
  std::map<WORD, HANDLE> icons;
  std::map<std::string, HANDLE> module_pictures;  // "instance/type/name" -> icon object
  HCURSOR current = 0;
  int show_count = 0;
};

CursorState& Cursors() {
  static CursorState state;
  return state;
}
void Reset() { Cursors() = CursorState{}; }
const bool kCursorHooks = (core::AddSessionHooks(&Reset, &Reset), true);

// A picture: '.' shows the screen, '#' black, 'o' white, 'r' red, 'b' blue,
// 'y' yellow, 'x' inverts. Rows shorter than the size are padded with '.'.
HANDLE Picture(int size, const std::vector<std::string>& rows) {
  std::vector<BYTE> mask(size_t(size * size), 1);
  std::vector<COLORREF> image(size_t(size * size), 0);
  for (int y = 0; y < size && y < int(rows.size()); ++y) {
    for (int x = 0; x < size && x < int(rows[size_t(y)].size()); ++x) {
      size_t i = size_t(y * size + x);
      char c = rows[size_t(y)][size_t(x)];
      if (c == '.') continue;
      mask[i] = c == 'x' ? 1 : 0;
      image[i] = c == '#' ? RGB(0, 0, 0)
               : c == 'o' || c == 'x' ? RGB(255, 255, 255)
               : c == 'r' ? RGB(255, 0, 0)
               : c == 'b' ? RGB(0, 0, 255)
               : c == 'y' ? RGB(255, 255, 0)
                          : RGB(0, 0, 0);
    }
  }
  return gdi::CreateIconObject(size, size, mask, image);
}

std::vector<std::string> Arrow() {
  return {"#", "##", "#o#", "#oo#", "#ooo#", "#oooo#", "#ooooo#", "#oooooo#", "#ooooooo#", "#oooooooo#",
          "#ooooo####", "#oo#oo#", "#o# #oo#", "##  #oo#", "#    #oo#", "     #oo#", "      ##"};
}

std::vector<std::string> Hourglass() {
  return {"###########", "#ooooooooo#", " #ooooooo#", "  #ooooo#", "   #ooo#", "    #o#", "   #ooo#",
          "  #ooooo#", " #ooooooo#", "#ooooooooo#", "###########"};
}

std::vector<std::string> Beam() { return {"### ###", "   #", "   #", "   #", "   #", "   #", "   #", "   #", "### ###"}; }

std::vector<std::string> Cross() {
  std::vector<std::string> rows(17, std::string(8, ' ') + "#");
  rows[8] = std::string(17, '#');
  return rows;
}

// A round sign of diameter 30 filled with fill and outlined in black, with
// a symbol drawn twice its size in its middle; with octagon, a stop sign.
std::vector<std::string> Sign(char fill, const std::vector<std::string>& symbol, char ink, bool octagon = false) {
  std::vector<std::string> rows(32, std::string(32, '.'));
  for (int y = 1; y <= 30; ++y) {
    for (int x = 1; x <= 30; ++x) {
      int dx = 2 * x - 31, dy = 2 * y - 31;  // twice the distance from the centre
      int ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
      bool inside = octagon ? ax <= 29 && ay <= 29 && ax + ay <= 42 : dx * dx + dy * dy <= 29 * 29;
      bool edge = octagon ? ax >= 27 || ay >= 27 || ax + ay >= 39 : dx * dx + dy * dy >= 26 * 26;
      if (inside) rows[size_t(y)][size_t(x)] = edge ? '#' : fill;
    }
  }
  int height = int(symbol.size()) * 2, width = 0;
  for (const auto& line : symbol) width = std::max(width, int(line.size()) * 2);
  int top = (32 - height) / 2, left = (32 - width) / 2;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::string& line = symbol[size_t(y / 2)];
      if (size_t(x / 2) < line.size() && line[size_t(x / 2)] != ' ') rows[size_t(top + y)][size_t(left + x)] = ink;
    }
  return rows;
}

std::vector<std::string> StopSign() {
  // "STOP" in white, one pixel a stroke.
  std::vector<std::string> rows = Sign('r', {}, 'o', true);
  const char* word[5] = {"### ### ### ###", "#    #  # # # #", "###  #  # # ###", "  #  #  # # #", "###  #  ### #"};
  for (int y = 0; y < 5; ++y)
    for (int x = 0; word[y][x]; ++x)
      if (word[y][x] == '#') rows[size_t(14 + y)][size_t(9 + x)] = 'o';
  return rows;
}

HANDLE MakeSystem(WORD id) {
  switch (id) {
    case 32512:
      return Picture(32, Arrow());
    case 32514:
      return Picture(32, Hourglass());
    case 32513:
      return Picture(32, Beam());
    case 32515:
      return Picture(32, Cross());
    default:
      return Picture(32, Arrow());
  }
}

HANDLE MakeIcon(WORD id) {
  switch (id) {
    case 32513:  // hand: stop
      return Picture(32, StopSign());
    case 32514:  // question
      return Picture(32, Sign('o', {" ### ", "#   #", "   # ", "  #  ", "  #  ", "     ", "  #  "}, 'b'));
    case 32515:  // exclamation
      return Picture(32, Sign('y', {"##", "##", "##", "##", "##", "  ", "##"}, '#'));
    case 32516:  // asterisk: information
      return Picture(32, Sign('o', {" ## ", "    ", "### ", " ## ", " ## ", " ## ", "####"}, 'b'));
    default:  // application
      return Picture(32, Sign('o', {}, '#'));
  }
}

// A module's icon or cursor resource as an icon object, made once.
HANDLE FromResource(HINSTANCE instance, LPCSTR name, LPCSTR type) {
  std::string key = std::to_string(instance) + "/" + std::to_string(uintptr_t(type)) + "/" +
                    (IS_INTRESOURCE(name) ? "#" + std::to_string(uintptr_t(name)) : std::string(name));
  auto& cache = Cursors().module_pictures;
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  HRSRC found = FindResource(instance, name, type);
  if (!found) return 0;
  HGLOBAL block = LoadResource(instance, found);
  const BYTE* data = static_cast<const BYTE*>(LockResource(block));
  HANDLE made = 0;
  if (data) {
    std::span<const BYTE> bytes{data, SizeofResource(instance, found)};
    auto picture = type == RT_CURSOR ? resources::ParseCursor(bytes) : resources::ParseIcon(bytes);
    if (picture && picture->width > 0 && picture->height > 0) {
      size_t n = size_t(picture->width) * size_t(picture->height);
      std::vector<BYTE> mask(n, 0);
      for (size_t i = 0; i < n && i < picture->transparent.size(); ++i) mask[i] = picture->transparent[i] ? 1 : 0;
      std::vector<COLORREF> image = picture->pixels;
      for (size_t i = 0; i < n; ++i)
        if (mask[i]) image[i] = 0;
      made = gdi::CreateIconObject(picture->width, picture->height, mask, image);
    }
  }
  if (block) {
    UnlockResource(block);
    FreeResource(block);
  }
  if (made) cache[key] = made;
  return made;
}

}  // namespace

HCURSOR ClassCursor(HWND hwnd) {
  auto w = FindWindowRecord(hwnd);
  return w && w->cls ? w->cls->wc.hCursor : 0;
}

}  // namespace win16::user

using namespace win16::user;

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
  if (instance) return FromResource(instance, name, RT_CURSOR);
  WORD id = IS_INTRESOURCE(name) ? WORD(uintptr_t(name)) : 32512;
  CursorState& s = Cursors();
  auto it = s.system.find(id);
  if (it != s.system.end()) return it->second;
  HANDLE h = MakeSystem(id);
  s.system[id] = h;
  return h;
}

HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
  if (instance) return FromResource(instance, name, RT_ICON);
  WORD id = IS_INTRESOURCE(name) ? WORD(uintptr_t(name)) : 32512;
  CursorState& s = Cursors();
  auto it = s.icons.find(id);
  if (it != s.icons.end()) return it->second;
  HANDLE h = MakeIcon(id);
  s.icons[id] = h;
  return h;
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR old = Cursors().current;
  Cursors().current = cursor;
  return old;
}

HCURSOR GetCursor() { return Cursors().current; }

int ShowCursor(BOOL show) { return show ? ++Cursors().show_count : --Cursors().show_count; }

namespace {
bool IsSystem(HANDLE h) {
  for (auto& [key, c] : Cursors().module_pictures)
    if (c == h) return true;
  for (auto& [id, c] : Cursors().system)
    if (c == h) return true;
  for (auto& [id, c] : Cursors().icons)
    if (c == h) return true;
  return false;
}
}  // namespace

BOOL DestroyCursor(HCURSOR cursor) {
  if (!cursor) return FALSE;
  if (IsSystem(cursor)) return TRUE;
  return win16::gdi::DestroyIconObject(cursor);
}

BOOL DestroyIcon(HICON icon) {
  if (!icon) return FALSE;
  if (IsSystem(icon)) return TRUE;
  return win16::gdi::DestroyIconObject(icon);
}
