// Menus from templates: LoadMenu takes a module's menu resource, and
// LoadMenuIndirect a template in memory, through the resource reader's
// parse of the 16-bit form (kernel/resource_forms.h); MenuFromTemplate
// builds the bar and its pop-ups from the parsed items.
#include <cstring>

#include "kernel/resource_forms.h"
#include "user/screen_internal.h"
#include "windows.h"

namespace win16::user {

namespace {

HMENU Build(const std::vector<resources::MenuItemTemplate>& items, bool popup) {
  HMENU menu = popup ? CreatePopupMenu() : CreateMenu();
  for (const auto& t : items) {
    if (t.IsPopup()) {
      HMENU sub = Build(t.items, true);
      AppendMenu(menu, t.flags | MF_POPUP, UINT(sub), t.text.c_str());
    } else if (t.IsSeparator()) {
      AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    } else {
      AppendMenu(menu, t.flags, t.id, t.text.c_str());
    }
  }
  return menu;
}

}  // namespace

HMENU MenuFromTemplate(const std::vector<resources::MenuItemTemplate>& items) { return Build(items, false); }

}  // namespace win16::user

HMENU LoadMenu(HINSTANCE instance, LPCSTR name) {
  HRSRC found = FindResource(instance, name, RT_MENU);
  if (!found) return 0;
  HGLOBAL block = LoadResource(instance, found);
  const BYTE* data = static_cast<const BYTE*>(LockResource(block));
  HMENU menu = 0;
  if (data) {
    auto items = win16::resources::ParseMenuTemplate({data, SizeofResource(instance, found)});
    if (items) menu = win16::user::MenuFromTemplate(*items);
  }
  if (block) {
    UnlockResource(block);
    FreeResource(block);
  }
  return menu;
}

// A template in memory comes without its size: the parse stops at the
// template's own end marks, and never reads past a bound no menu comes near.
HMENU LoadMenuIndirect(const void* menu_template) {
  if (!menu_template) return 0;
  auto items = win16::resources::ParseMenuTemplate({static_cast<const BYTE*>(menu_template), 0x4000});
  return items ? win16::user::MenuFromTemplate(*items) : 0;
}
