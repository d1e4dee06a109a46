// The layer's readers of Windows 3.1 resource forms, for USER and GDI:
// dialog templates, menu templates, accelerator tables, bitmaps (packed
// DIBs), icons and cursors. Each checks every length against the bytes it
// is given and returns nothing for data that does not hold together.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "win/types.h"

namespace win16::resources {

// ---- Dialog templates (16-bit DLGTEMPLATE and DLGITEMTEMPLATE) ------------
struct DialogItemTemplate {
  int16_t x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  WORD id = 0;
  DWORD style = 0;
  BYTE class_code = 0;     // 0x80 button ... 0x85 combo box; 0 for a class by name
  std::string class_name;  // "BUTTON", "EDIT", "STATIC", "LISTBOX", "SCROLLBAR", "COMBOBOX" or the name
  std::string text;
  bool text_is_ordinal = false;  // an icon's number instead of a text
  WORD text_ordinal = 0;
  std::vector<BYTE> creation_data;
};
struct DialogTemplate {
  DWORD style = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  bool has_menu = false;
  std::string menu;        // by name, or empty with menu_ordinal
  WORD menu_ordinal = 0;
  std::string class_name;  // empty: the dialog class
  std::string caption;
  WORD point_size = 0;     // with DS_SETFONT
  std::string face;
  std::vector<DialogItemTemplate> items;
};
std::optional<DialogTemplate> ParseDialogTemplate(std::span<const BYTE> data);

// ---- Menu templates (16-bit MENUITEMTEMPLATE) -----------------------------
struct MenuItemTemplate {
  WORD flags = 0;  // MF_ flags as written, without MF_END
  WORD id = 0;     // not for pop-ups
  std::string text;
  std::vector<MenuItemTemplate> items;  // a pop-up's items
  bool IsPopup() const { return (flags & 0x0010) != 0; }
  bool IsSeparator() const { return !IsPopup() && id == 0 && text.empty(); }
};
std::optional<std::vector<MenuItemTemplate>> ParseMenuTemplate(std::span<const BYTE> data);

// ---- Accelerator tables (16-bit ACCEL entries) ----------------------------
struct AcceleratorEntry {
  BYTE flags = 0;  // FVIRTKEY, FNOINVERT, FSHIFT, FCONTROL, FALT (the end mark removed)
  WORD key = 0;
  WORD command = 0;
};
std::optional<std::vector<AcceleratorEntry>> ParseAccelerators(std::span<const BYTE> data);

// ---- Pictures ---------------------------------------------------------------
// A bitmap, icon or cursor as colours: rows top down, colours as RGB()
// makes them (red in the low byte). Icons and cursors also have their mask
// (true = transparent) and cursors their hot spot.
struct Picture {
  int width = 0, height = 0;
  int bit_count = 0;
  std::vector<COLORREF> palette;  // the colour table, for 1, 4 and 8 bits a pixel
  std::vector<COLORREF> pixels;   // width * height
  std::vector<bool> transparent;  // icons and cursors: width * height
  POINT hotspot{0, 0};
  std::span<const BYTE> dib;      // the packed DIB (for a bitmap, the whole resource)
  COLORREF At(int x, int y) const { return pixels[size_t(y) * width + x]; }
};
std::optional<Picture> ParseBitmap(std::span<const BYTE> data);
std::optional<Picture> ParseIcon(std::span<const BYTE> data);
std::optional<Picture> ParseCursor(std::span<const BYTE> data);

}  // namespace win16::resources
