// A menu as a resource describes it, already parsed: the resource compiler
// and loader hand this over for LoadMenu, and LoadMenuIndirect parses the
// binary form of a menu template into it.
#pragma once

#include <string>
#include <vector>

#include "win/user.h"

namespace win16::user {

struct MenuTemplateItem {
  UINT flags = 0;  // MF_ flags; MF_POPUP items hold their own items
  UINT id = 0;
  std::string text;
  std::vector<MenuTemplateItem> items;
};

// A menu bar (or, with popup, a pop-up menu) holding the items.
HMENU MenuFromTemplate(const std::vector<MenuTemplateItem>& items);
HMENU MenuFromTemplateItems(const std::vector<MenuTemplateItem>& items, bool popup);
// The binary form: a header of two words (version 0, header size 0), then
// items, each a flags word, an id word unless MF_POPUP, and a NUL-ended
// text; MF_END marks the last item of a level. False for a template that
// runs past its size or nests too deep.
bool ParseMenuTemplate(const BYTE* data, size_t size, std::vector<MenuTemplateItem>* items);

}  // namespace win16::user
