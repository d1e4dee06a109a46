// Menu templates in their binary form, parsed with every read bounded by
// the template's size, and LoadMenuIndirect over them.
#include "user/menu_template.h"

#include <cstring>

namespace win16::user {

namespace {

bool ReadWord(const BYTE* data, size_t size, size_t* at, WORD* out) {
  if (*at + 2 > size) return false;
  memcpy(out, data + *at, 2);
  *at += 2;
  return true;
}

bool ReadText(const BYTE* data, size_t size, size_t* at, std::string* out) {
  const void* end = memchr(data + *at, 0, size - *at);
  if (!end) return false;
  size_t n = size_t(static_cast<const BYTE*>(end) - (data + *at));
  out->assign(reinterpret_cast<const char*>(data + *at), n);
  *at += n + 1;
  return true;
}

bool ParseLevel(const BYTE* data, size_t size, size_t* at, std::vector<MenuTemplateItem>* items, int depth) {
  if (depth > 8) return false;
  for (;;) {
    MenuTemplateItem item;
    WORD flags = 0, id = 0;
    if (!ReadWord(data, size, at, &flags)) return false;
    if (!(flags & MF_POPUP) && !ReadWord(data, size, at, &id)) return false;
    if (!ReadText(data, size, at, &item.text)) return false;
    item.flags = flags & ~UINT(MF_END);
    item.id = id;
    if ((flags & MF_POPUP) && !ParseLevel(data, size, at, &item.items, depth + 1)) return false;
    items->push_back(std::move(item));
    if (flags & MF_END) return true;
  }
}

}  // namespace

bool ParseMenuTemplate(const BYTE* data, size_t size, std::vector<MenuTemplateItem>* items) {
  if (!data || !items) return false;
  size_t at = 0;
  WORD version = 0, header = 0;
  if (!ReadWord(data, size, &at, &version) || !ReadWord(data, size, &at, &header)) return false;
  if (at + header > size) return false;
  at += header;
  items->clear();
  return ParseLevel(data, size, &at, items, 0);
}

}  // namespace win16::user

// A template without its size: the walk stops at the template's own end
// marks, within a bound no real menu comes near.
HMENU LoadMenuIndirect(const void* menu_template) {
  std::vector<win16::user::MenuTemplateItem> items;
  if (!win16::user::ParseMenuTemplate(static_cast<const BYTE*>(menu_template), 0x10000, &items)) return 0;
  return win16::user::MenuFromTemplate(items);
}
