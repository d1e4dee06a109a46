// Menu templates of the 16-bit form and accelerator tables, read back.
#include "kernel/resource_forms.h"
#include "kernel/resource_reader.h"

namespace win16::resources {
namespace {

// Menus are read recursively, since a pop-up's items directly follow its text, while accelerators
// form a flat run of five-byte entries. In both, a flag bit on the last entry ends the list.
constexpr WORD kPopup = 0x0010, kEnd = 0x0080;
constexpr int kMaxDepth = 16;

// Reads items up to and including the one marked MF_END.
bool ReadItems(ByteReader& r, std::vector<MenuItemTemplate>& items, int depth) {
  if (depth > kMaxDepth) return false;
  for (;;) {
    MenuItemTemplate item;
    WORD option = r.Word();
    item.flags = WORD(option & ~kEnd);
    if (!(option & kPopup)) item.id = r.Word();
    item.text = r.Text();
    // Past the end the reader returns zeros, which never carry the end mark, so this check is what
    // stops the loop.
    if (!r.ok()) return false;
    if ((option & kPopup) && !ReadItems(r, item.items, depth + 1)) return false;
    items.push_back(std::move(item));
    // Tested after the children, because the mark on a pop-up ends the list that holds it, not its
    // own.
    if (option & kEnd) return true;
  }
}

}  // namespace

std::optional<std::vector<MenuItemTemplate>> ParseMenuTemplate(std::span<const BYTE> data) {
  ByteReader r(data);
  WORD version = r.Word();
  WORD offset = r.Word();
  if (!r.ok() || version != 0) return std::nullopt;
  // A skip past the end is caught by ReadItems' first check.
  r.Bytes(offset);
  std::vector<MenuItemTemplate> items;
  if (!ReadItems(r, items, 0)) return std::nullopt;
  return items;
}

std::optional<std::vector<AcceleratorEntry>> ParseAccelerators(std::span<const BYTE> data) {
  ByteReader r(data);
  std::vector<AcceleratorEntry> entries;
  while (r.left() > 0) {
    AcceleratorEntry e;
    BYTE flags = r.Byte();
    e.flags = BYTE(flags & 0x7F);
    e.key = r.Word();
    e.command = r.Word();
    if (!r.ok()) return std::nullopt;
    entries.push_back(e);
    if (flags & 0x80) break;
  }
  return entries;
}

}  // namespace win16::resources
