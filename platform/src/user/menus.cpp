// Menus as data: bars and pop-ups built with CreateMenu/AppendMenu (or from
// a parsed template, the form the resource loader will hand over), items
// found by position or by command (through nested pop-ups), enabling,
// checking, texts, a window's menu bar and its system menu.
#include <cstring>

#include "core/handle_table.h"
#include "user/screen_internal.h"

namespace win16::user {

namespace {

// Records are held by shared_ptr, so one already fetched through FindMenu stays usable even if
// DestroyMenu takes its handle out of the table meanwhile.
struct MenuTable {
  core::HandleTable<Menu> menus{0x0010, 0xBFFF};
};

// Built on first use, so it is ready whichever static initialiser or session hook reaches it
// first.
MenuTable& Menus() {
  static MenuTable table;
  return table;
}

void Reset() {
  std::lock_guard<std::recursive_mutex> guard(core::TableLock());
  Menus().menus.Clear();
}
// The comma expression registers Reset for both session hooks during static initialisation; the
// bool exists only to give that call a place to run.
const bool kMenuHooks = (core::AddSessionHooks(&Reset, &Reset), true);

HMENU NewMenu(bool popup) {
  auto m = std::make_shared<Menu>();
  m->popup = popup;
  std::lock_guard<std::recursive_mutex> guard(core::TableLock());
  HMENU h = Menus().menus.Add(m);
  // The handle is known only once the table has taken the record. Both steps share one lock, so no
  // lookup can meet a menu whose handle is still unset.
  m->handle = h;
  return h;
}

// The item named by position or command; with a command the search goes
// into the pop-ups, and *owner is the menu that holds the item.
MenuItem* FindItem(HMENU menu, UINT id, UINT flags, std::shared_ptr<Menu>* owner, int depth = 0) {
  auto m = FindMenu(menu);
  // The depth bound ends the search when a menu contains itself, directly or through others, which
  // AppendMenu does not rule out. The returned pointer leads into the items vector and is good
  // only until that vector changes.
  if (!m || depth > 16) return nullptr;
  if (flags & MF_BYPOSITION) {
    if (id >= m->items.size()) return nullptr;
    if (owner) *owner = m;
    return &m->items[id];
  }
  // This level is searched in full before any pop-up: with a pop-up holding command 5 followed by
  // a plain item 5, the plain item is found. Separators are passed over, so command 0 does not
  // land on one.
  for (MenuItem& item : m->items) {
    if (!(item.flags & MF_POPUP) && !(item.flags & MF_SEPARATOR) && item.id == id) {
      if (owner) *owner = m;
      return &item;
    }
  }
  for (MenuItem& item : m->items) {
    if (item.flags & MF_POPUP) {
      if (MenuItem* found = FindItem(item.popup, id, flags, owner, depth + 1)) return found;
    }
  }
  return nullptr;
}

MenuItem MakeItem(UINT flags, UINT id, LPCSTR text) {
  MenuItem item;
  // These bits tell a call how to find or treat an item; kept, they would come back from
  // GetMenuState as item state.
  item.flags = flags & ~UINT(MF_BYPOSITION | MF_APPEND | MF_DELETE | MF_CHANGE | MF_REMOVE);
  // For a pop-up the id argument carries the submenu's handle, so the command id becomes -1 and
  // the item can be reached by position only.
  if (flags & MF_POPUP) {
    item.popup = HMENU(id);
    item.id = UINT(-1);
  } else {
    item.id = id;
  }
  // The string is copied only when the pointer really is one: the excluded kinds pass other data
  // or nothing there, and a value with a zero high word is no address.
  if (!(flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)) && text && !IS_INTRESOURCE(text)) item.text = text;
  // A picture's handle comes in place of the text.
  if (flags & MF_BITMAP) item.bitmap = HBITMAP(WORD(reinterpret_cast<uintptr_t>(text)));
  return item;
}

void RedrawBarOf(const Menu& m) {
  if (m.owner && IsWindow(m.owner)) DrawMenuBar(m.owner);
}

}  // namespace

std::shared_ptr<Menu> FindMenu(HMENU menu) {
  std::lock_guard<std::recursive_mutex> guard(core::TableLock());
  return Menus().menus.Get(menu);
}

}  // namespace win16::user

using namespace win16::user;

HMENU CreateMenu() { return NewMenu(false); }
HMENU CreatePopupMenu() { return NewMenu(true); }

BOOL IsMenu(HMENU menu) { return FindMenu(menu) ? TRUE : FALSE; }

// The handle leaves the table before the pop-ups are destroyed, so a menu nested in itself, or a
// pop-up listed twice, fails the lookup the second time and the recursion ends.
BOOL DestroyMenu(HMENU menu) {
  auto m = FindMenu(menu);
  if (!m) return FALSE;
  std::vector<HMENU> subs;
  for (const MenuItem& item : m->items)
    if (item.flags & MF_POPUP) subs.push_back(item.popup);
  {
    std::lock_guard<std::recursive_mutex> guard(win16::core::TableLock());
    Menus().menus.Remove(menu);
  }
  for (HMENU sub : subs) DestroyMenu(sub);
  return TRUE;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT id, LPCSTR text) {
  auto m = FindMenu(menu);
  if (!m) return FALSE;
  if ((flags & MF_POPUP) && !FindMenu(HMENU(id))) return FALSE;
  m->items.push_back(MakeItem(flags, id, text));
  return TRUE;
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT id, LPCSTR text) {
  auto m = FindMenu(menu);
  if (!m) return FALSE;
  if ((flags & MF_POPUP) && !FindMenu(HMENU(id))) return FALSE;
  // Position 0xFFFF or one past the last item means the end of the menu.
  if ((flags & MF_BYPOSITION) && (position == 0xFFFF || position >= m->items.size()))
    return AppendMenu(menu, flags, id, text);
  std::shared_ptr<Menu> holder;
  MenuItem* at = FindItem(menu, position, flags, &holder);
  // A command found nowhere puts the new item at the end of the outer menu.
  if (!at) return AppendMenu(menu, flags, id, text);
  // By command the match may sit in a nested pop-up, so the index is taken in the holder's own
  // vector: a match on its third item gives 2, and the new item goes in before it.
  size_t index = size_t(at - holder->items.data());
  holder->items.insert(holder->items.begin() + long(index), MakeItem(flags, id, text));
  return TRUE;
}

// The item is replaced whole, so a check mark or grey state not passed again in flags is lost.
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT id, LPCSTR text) {
  MenuItem* item = FindItem(menu, position, flags, nullptr);
  if (!item) return FALSE;
  *item = MakeItem(flags, id, text);
  return TRUE;
}

// A pop-up is only detached: its handle stays valid and can be attached elsewhere, whereas
// DeleteMenu destroys it.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
  std::shared_ptr<Menu> holder;
  MenuItem* item = FindItem(menu, position, flags, &holder);
  if (!item) return FALSE;
  holder->items.erase(holder->items.begin() + long(item - holder->items.data()));
  return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
  std::shared_ptr<Menu> holder;
  MenuItem* item = FindItem(menu, position, flags, &holder);
  if (!item) return FALSE;
  // Read before the erase, which leaves item pointing at a removed element.
  HMENU sub = (item->flags & MF_POPUP) ? item->popup : 0;
  holder->items.erase(holder->items.begin() + long(item - holder->items.data()));
  if (sub) DestroyMenu(sub);
  return TRUE;
}

// The previous state (MF_ENABLED, MF_GRAYED, MF_DISABLED), -1 when no such item.
BOOL EnableMenuItem(HMENU menu, UINT id, UINT enable) {
  std::shared_ptr<Menu> holder;
  MenuItem* item = FindItem(menu, id, enable, &holder);
  if (!item) return -1;
  UINT old = item->flags & (MF_GRAYED | MF_DISABLED);
  item->flags = (item->flags & ~UINT(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
  // Only a real change to an item directly on a bar is redrawn.
  if (old != (item->flags & (MF_GRAYED | MF_DISABLED)) && !holder->popup) RedrawBarOf(*holder);
  return BOOL(old);
}

BOOL CheckMenuItem(HMENU menu, UINT id, UINT check) {
  MenuItem* item = FindItem(menu, id, check, nullptr);
  if (!item) return -1;
  UINT old = item->flags & MF_CHECKED;
  item->flags = (item->flags & ~UINT(MF_CHECKED)) | (check & MF_CHECKED);
  return BOOL(old);
}

BOOL HiliteMenuItem(HWND hwnd, HMENU menu, UINT id, UINT hilite) {
  MenuItem* item = FindItem(menu, id, hilite, nullptr);
  if (!item) return FALSE;
  item->flags = (item->flags & ~UINT(MF_HILITE)) | (hilite & MF_HILITE);
  DrawMenuBar(hwnd);
  return TRUE;
}

int GetMenuItemCount(HMENU menu) {
  auto m = FindMenu(menu);
  return m ? int(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
  auto m = FindMenu(menu);
  if (!m || position < 0 || size_t(position) >= m->items.size()) return UINT(-1);
  const MenuItem& item = m->items[size_t(position)];
  // A pop-up gives -1, the same answer as a position out of range.
  return (item.flags & MF_POPUP) ? UINT(-1) : item.id;
}

// The item's flags; for a pop-up, its item count in the high byte.
UINT GetMenuState(HMENU menu, UINT id, UINT flags) {
  MenuItem* item = FindItem(menu, id, flags, nullptr);
  if (!item) return UINT(-1);
  if (item->flags & MF_POPUP) {
    auto sub = FindMenu(item->popup);
    // A pop-up of three items with no flag but MF_POPUP (0x10) gives 0x0310; one whose menu is
    // gone counts as empty.
    return UINT(((sub ? sub->items.size() : 0) << 8) | (item->flags & 0xFF));
  }
  return item->flags;
}

int GetMenuString(HMENU menu, UINT id, LPSTR buffer, int size, UINT flags) {
  MenuItem* item = FindItem(menu, id, flags, nullptr);
  if (!item) return 0;
  // Without a usable buffer the full text length is returned, not counting the NUL.
  if (!buffer || size <= 0) return int(item->text.size());
  // One byte is kept for the NUL: "&Restore" with size 5 is cut to "&Res" and returns 4.
  size_t n = std::min(item->text.size(), size_t(size) - 1);
  memcpy(buffer, item->text.data(), n);
  buffer[n] = 0;
  return int(n);
}

HMENU GetSubMenu(HMENU menu, int position) {
  auto m = FindMenu(menu);
  if (!m || position < 0 || size_t(position) >= m->items.size()) return 0;
  const MenuItem& item = m->items[size_t(position)];
  return (item.flags & MF_POPUP) ? item.popup : 0;
}

HMENU GetMenu(HWND hwnd) {
  auto w = FindWindowRecord(hwnd);
  if (!w || (w->style & WS_CHILD)) return 0;
  return w->screen.menu;
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
  auto w = FindWindowRecord(hwnd);
  if (!w || (w->style & WS_CHILD) || (menu && !IsMenu(menu))) return FALSE;
  // The old owner is cleared before the new one is set, so setting the same menu again still
  // leaves it owned by hwnd. The old menu is not destroyed.
  if (auto old = FindMenu(w->screen.menu)) old->owner = 0;
  w->screen.menu = menu;
  if (auto m = FindMenu(menu)) m->owner = hwnd;
  // Size and position stay; SWP_FRAMECHANGED has the frame worked out anew, since a bar gained or
  // lost changes the client area.
  SetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  return TRUE;
}

HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
  auto w = FindWindowRecord(hwnd);
  if (!w) return 0;
  // Reverting only discards the menu; the next call without revert builds the standard one.
  if (revert && w->screen.system_menu) {
    DestroyMenu(w->screen.system_menu);
    w->screen.system_menu = 0;
    return 0;
  }
  // The stored handle is checked too, as the program may have destroyed the menu itself.
  if (!w->screen.system_menu || !IsMenu(w->screen.system_menu)) {
    HMENU m = CreatePopupMenu();
    AppendMenu(m, MF_STRING, SC_RESTORE, "&Restore");
    AppendMenu(m, MF_STRING, SC_MOVE, "&Move");
    AppendMenu(m, MF_STRING, SC_SIZE, "&Size");
    AppendMenu(m, MF_STRING, SC_MINIMIZE, "Mi&nimize");
    AppendMenu(m, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
    AppendMenu(m, MF_SEPARATOR, 0, nullptr);
    AppendMenu(m, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
    if (auto rec = FindMenu(m)) rec->system = true;
    w->screen.system_menu = m;
  }
  return w->screen.system_menu;
}

// Width is in the low word and height in the high word.
DWORD GetMenuCheckMarkDimensions() { return DWORD(MAKELONG(13, 13)); }
