// Dialog templates of the 16-bit form, read into a DialogTemplate.
#include "kernel/resource_forms.h"
#include "kernel/resource_reader.h"

namespace win16::resources {
namespace {

// Decodes a dialog header and its controls in one forward pass over packed bytes, where each
// field's position depends on the lengths of those before it. ByteReader's failure is sticky and
// yields zeros, so most reads go unchecked and one test at the end rejects truncated data.
constexpr DWORD kSetFont = 0x40;  // DS_SETFONT

const char* PredefinedClassName(BYTE code) {
  switch (code) {
    case 0x80:
      return "BUTTON";
    case 0x81:
      return "EDIT";
    case 0x82:
      return "STATIC";
    case 0x83:
      return "LISTBOX";
    case 0x84:
      return "SCROLLBAR";
    case 0x85:
      return "COMBOBOX";
    default:
      return nullptr;
  }
}

}  // namespace

std::optional<DialogTemplate> ParseDialogTemplate(std::span<const BYTE> data) {
  ByteReader r(data);
  DialogTemplate t;
  t.style = r.Dword();
  BYTE count = r.Byte();
  t.x = int16_t(r.Word());
  t.y = int16_t(r.Word());
  t.cx = int16_t(r.Word());
  t.cy = int16_t(r.Word());
  // A leading 0xFF announces a number in the next word; otherwise a string follows, and an empty
  // one means no menu.
  if (r.PeekByte() == 0xFF) {
    r.Byte();
    t.has_menu = true;
    t.menu_ordinal = r.Word();
  } else {
    t.menu = r.Text();
    t.has_menu = !t.menu.empty();
  }
  t.class_name = r.Text();
  t.caption = r.Text();
  // These fields are present only with the style bit; reading them without it would misplace every
  // control.
  if (t.style & kSetFont) {
    t.point_size = r.Word();
    t.face = r.Text();
  }
  for (int i = 0; i < count && r.ok(); ++i) {
    DialogItemTemplate item;
    item.x = int16_t(r.Word());
    item.y = int16_t(r.Word());
    item.cx = int16_t(r.Word());
    item.cy = int16_t(r.Word());
    item.id = r.Word();
    item.style = r.Dword();
    // The high bit marks a one-byte class code, such as 0x81 for "EDIT"; a code without a known
    // name rejects the whole template.
    if (r.PeekByte() & 0x80) {
      item.class_code = r.Byte();
      const char* name = PredefinedClassName(item.class_code);
      if (!name) return std::nullopt;
      item.class_name = name;
    } else {
      item.class_name = r.Text();
    }
    if (r.PeekByte() == 0xFF) {
      r.Byte();
      item.text_is_ordinal = true;
      item.text_ordinal = r.Word();
    } else {
      item.text = r.Text();
    }
    BYTE extra = r.Byte();
    auto bytes = r.Bytes(extra);
    item.creation_data.assign(bytes.begin(), bytes.end());
    t.items.push_back(std::move(item));
  }
  if (!r.ok()) return std::nullopt;
  return t;
}

}  // namespace win16::resources
