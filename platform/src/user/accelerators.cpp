// Accelerator tables and TranslateAccelerator. An entry is a virtual key
// with shift, control and alt as FSHIFT, FCONTROL, FALT ask (all three
// must match), or a character that WM_CHAR brings. A match sends WM_INITMENU
// and WM_INITMENUPOPUP for the pop-up holding the command, as a menu
// would, so a program's update handlers run first; a command whose menu
// item is then grayed or disabled is not sent. The command goes to the
// window as WM_COMMAND with 1 in the high word of lParam (WM_SYSCOMMAND for
// a system-menu command).
#include "core/handle_table.h"
#include "kernel/resource_forms.h"
#include "user/screen_internal.h"

namespace win16::user {
namespace {

struct Table {
  std::vector<ACCEL> entries;
};

struct AccelTables {
  core::HandleTable<Table> tables{0x0010, 0xBFFF};
};

AccelTables& Tables() {
  static AccelTables t;
  return t;
}
void Reset() {
  std::lock_guard<std::recursive_mutex> guard(core::TableLock());
  Tables().tables.Clear();
}
const bool kAccelHooks = (core::AddSessionHooks(&Reset, &Reset), true);

bool Matches(const ACCEL& a, const MSG& msg) {
  bool alt = (msg.lParam & (1L << 29)) != 0;
  if (a.fVirt & FVIRTKEY) {
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
    if (BYTE(msg.wParam) != BYTE(a.key)) return false;
    return bool(a.fVirt & FSHIFT) == KeyDown(VK_SHIFT) && bool(a.fVirt & FCONTROL) == KeyDown(VK_CONTROL) &&
           bool(a.fVirt & FALT) == alt;
  }
  if (msg.message != WM_CHAR && msg.message != WM_SYSCHAR) return false;
  if (BYTE(msg.wParam) != BYTE(a.key)) return false;
  return bool(a.fVirt & FALT) == alt;
}

// The pop-up of the bar that holds the command, and its position.
HMENU PopupHolding(HMENU bar, UINT id, int* position) {
  int n = GetMenuItemCount(bar);
  for (int i = 0; i < n; ++i) {
    HMENU sub = GetSubMenu(bar, i);
    if (sub && GetMenuState(sub, id, MF_BYCOMMAND) != UINT(-1)) {
      *position = i;
      return sub;
    }
  }
  return 0;
}

}  // namespace
}  // namespace win16::user

using namespace win16::user;

HACCEL CreateAcceleratorTable(const ACCEL* entries, int count) {
  if (!entries || count <= 0) return 0;
  auto t = std::make_shared<Table>();
  t->entries.assign(entries, entries + count);
  std::lock_guard<std::recursive_mutex> guard(win16::core::TableLock());
  return Tables().tables.Add(t);
}

BOOL DestroyAcceleratorTable(HACCEL table) {
  std::lock_guard<std::recursive_mutex> guard(win16::core::TableLock());
  return Tables().tables.Remove(table) ? TRUE : FALSE;
}

int TranslateAccelerator(HWND hwnd, HACCEL table, MSG* msg) {
  if (!msg || !IsWindow(hwnd)) return 0;
  std::shared_ptr<Table> t;
  {
    std::lock_guard<std::recursive_mutex> guard(win16::core::TableLock());
    t = Tables().tables.Get(table);
  }
  if (!t) {
    // A table from LoadAccelerators: the resource's block of ACCEL entries.
    const BYTE* data = static_cast<const BYTE*>(GlobalLock(table));
    if (!data) return 0;
    auto parsed = win16::resources::ParseAccelerators({data, size_t(GlobalSize(table))});
    GlobalUnlock(table);
    if (!parsed) return 0;
    t = std::make_shared<Table>();
    for (const auto& e : *parsed) t->entries.push_back(ACCEL{e.flags, e.key, e.command});
  }
  for (const ACCEL& a : t->entries) {
    if (!Matches(a, *msg)) continue;
    HMENU bar = GetMenu(hwnd);
    HMENU sys = GetSystemMenu(hwnd, FALSE);
    bool system = sys && GetMenuState(sys, a.cmd, MF_BYCOMMAND) != UINT(-1) && !(bar && GetMenuState(bar, a.cmd, MF_BYCOMMAND) != UINT(-1));
    HMENU menu = system ? sys : bar;
    if (menu && !IsIconic(hwnd) && !GetCapture()) {
      SendMessage(hwnd, WM_INITMENU, WPARAM(menu), 0);
      int position = 0;
      HMENU popup = system ? sys : PopupHolding(bar, a.cmd, &position);
      if (popup) SendMessage(hwnd, WM_INITMENUPOPUP, WPARAM(popup), MAKELPARAM(position, system ? 1 : 0));
      UINT state = GetMenuState(menu, a.cmd, MF_BYCOMMAND);
      if (state != UINT(-1) && (state & (MF_GRAYED | MF_DISABLED))) return 1;
    }
    SendMessage(hwnd, system ? WM_SYSCOMMAND : WM_COMMAND, a.cmd, system ? 0 : MAKELPARAM(0, 1));
    return 1;
  }
  return 0;
}
