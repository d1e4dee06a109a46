// The records of the session's MDI clients, found by the client's handle
// or by one of its children, and the children's ids kept in order.
#include <algorithm>
#include <map>
#include <mutex>

#include "core/core.h"
#include "user/mdi/mdi_client.h"
#include "user/window.h"

namespace win16::user::mdi {

namespace {

// The map is built on first use, so it doesn't depend on the order of static initialisation. Each
// user in this file holds core::TableLock() around its access.
std::map<HWND, std::shared_ptr<Client>>& Clients() {
  static std::map<HWND, std::shared_ptr<Client>> clients;
  return clients;
}

void Reset() {
  std::lock_guard<std::recursive_mutex> guard(core::TableLock());
  Clients().clear();
}
const bool kClientHooks = (core::AddSessionHooks(&Reset, &Reset), true);

bool Alive(HWND hwnd) {
  auto w = FindWindowRecord(hwnd);
  return w && !w->destroying;
}

}  // namespace

// The lock covers only the lookup. The shared pointer keeps the record alive after RemoveClient,
// so a caller may still hold a record that is no longer in the map.
std::shared_ptr<Client> FindClient(HWND client) {
  std::lock_guard<std::recursive_mutex> guard(core::TableLock());
  auto it = Clients().find(client);
  return it == Clients().end() ? nullptr : it->second;
}

std::shared_ptr<Client> AddClient(HWND client, HWND frame, HMENU window_menu, UINT first_id) {
  auto c = std::make_shared<Client>();
  c->client = client;
  c->frame = frame;
  c->window_menu = window_menu;
  c->first_id = first_id;
  std::lock_guard<std::recursive_mutex> guard(core::TableLock());
  // A record already stored under this handle is replaced, and holders of the old one keep a
  // detached copy.
  Clients()[client] = c;
  return c;
}

void RemoveClient(HWND client) {
  std::lock_guard<std::recursive_mutex> guard(core::TableLock());
  Clients().erase(client);
}

std::shared_ptr<Client> ClientOfChild(HWND child) {
  auto w = FindWindowRecord(child);
  if (!w || !w->parent) return nullptr;
  auto c = FindClient(w->parent);
  // The parent alone is not enough: a window inside the client that isn't in its children list
  // gives null.
  return c && IsChildOf(*c, child) ? c : nullptr;
}

bool IsChildOf(const Client& c, HWND child) {
  return child && std::find(c.children.begin(), c.children.end(), child) != c.children.end();
}

// The list is cleaned first because the active and maximized tests search it. Ids then follow
// position: with first_id 100, losing the second of three children moves the third from 102 to
// 101.
void Prune(Client& c) {
  c.children.erase(std::remove_if(c.children.begin(), c.children.end(), [](HWND h) { return !Alive(h); }),
                   c.children.end());
  if (c.active && !IsChildOf(c, c.active)) c.active = 0;
  if (c.maximized && (!IsChildOf(c, c.maximized) || !IsZoomed(c.maximized))) c.maximized = 0;
  for (size_t i = 0; i < c.children.size(); ++i) {
    if (auto w = FindWindowRecord(c.children[i])) w->id = WORD(c.first_id + i);
  }
}

std::vector<HWND> ChildrenInZOrder(const Client& c, HWND except) {
  std::vector<HWND> out;
  auto w = FindWindowRecord(c.client);
  if (!w) return out;
  std::vector<HWND> order;
  {
    std::lock_guard<std::recursive_mutex> guard(core::TableLock());
    // The order is copied under the lock and filtered after its release.
    order = w->children;
  }
  for (HWND h : order) {
    if (h == except || !IsChildOf(c, h) || !Alive(h)) continue;
    if (!(GetWindowLong(h, GWL_STYLE) & WS_VISIBLE)) continue;
    out.push_back(h);
  }
  return out;
}

}  // namespace win16::user::mdi
