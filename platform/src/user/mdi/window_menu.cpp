// The Window menu's list of children: a separator, then "&1 Title" and so
// on for the first nine children in the order they were made, the active
// one checked; each item's command is the child's id, which the frame's
// DefFrameProc turns into activating that child.
#include <cstdio>

#include "user/mdi/mdi_client.h"
#include "user/screen_internal.h"

namespace win16::user::mdi {

namespace {
constexpr int kListed = 9;
}

void RemoveWindowList(Client& c) {
  if (!c.listed_in || !IsMenu(c.listed_in)) {
    c.listed_in = 0;
    c.listed = 0;
    c.separator = false;
    return;
  }
  for (int i = 0; i < c.listed; ++i) RemoveMenu(c.listed_in, c.first_id + UINT(i), MF_BYCOMMAND);
  if (c.separator) {
    int n = GetMenuItemCount(c.listed_in);
    if (n > 0 && (GetMenuState(c.listed_in, UINT(n - 1), MF_BYPOSITION) & MF_SEPARATOR))
      RemoveMenu(c.listed_in, UINT(n - 1), MF_BYPOSITION);
  }
  c.listed_in = 0;
  c.listed = 0;
  c.separator = false;
}

void RefreshWindowMenu(HWND client) {
  auto c = FindClient(client);
  if (!c) return;
  Prune(*c);
  RemoveWindowList(*c);
  if (!c->window_menu || !IsMenu(c->window_menu) || c->children.empty()) return;
  c->listed_in = c->window_menu;
  if (GetMenuItemCount(c->window_menu) > 0) {
    AppendMenu(c->window_menu, MF_SEPARATOR, 0, nullptr);
    c->separator = true;
  }
  int n = std::min<int>(kListed, int(c->children.size()));
  for (int i = 0; i < n; ++i) {
    HWND child = c->children[size_t(i)];
    char title[80];
    GetWindowText(child, title, sizeof title);
    char item[96];
    std::snprintf(item, sizeof item, "&%d %s", i + 1, title);
    UINT flags = MF_STRING | (child == c->active ? MF_CHECKED : MF_UNCHECKED);
    AppendMenu(c->window_menu, flags, c->first_id + UINT(i), item);
  }
  c->listed = n;
}

}  // namespace win16::user::mdi
