// DIALOG: the 16-bit dialog template. The header is the style, the count
// of controls, x, y, cx, cy (dialog units), the menu (0, or 0xFF and an
// ordinal, or a name), the class (0 or a name), the caption and, with
// DS_SETFONT, the point size and face name. Each control is x, y, cx, cy,
// id, style, the class (0x80 button, 0x81 edit, 0x82 static, 0x83 list
// box, 0x84 scroll bar, 0x85 combo box, or a name), the text (a string, or
// 0xFF and an ordinal for an icon) and a byte of creation data length (0).
#include <strings.h>

#include "parser.h"

namespace rc {
namespace {

constexpr uint8_t kButton = 0x80, kEdit = 0x81, kStatic = 0x82, kListBox = 0x83, kScrollBar = 0x84,
                  kComboBox = 0x85;

uint8_t PredefinedClass(const std::string& name) {
  static const struct {
    const char* name;
    uint8_t code;
  } kClasses[] = {{"BUTTON", kButton},       {"EDIT", kEdit},           {"STATIC", kStatic},
                  {"LISTBOX", kListBox},     {"SCROLLBAR", kScrollBar}, {"COMBOBOX", kComboBox}};
  for (const auto& c : kClasses)
    if (strcasecmp(c.name, name.c_str()) == 0) return c.code;
  return 0;
}

// The control statements with their class and default style (beyond
// WS_CHILD | WS_VISIBLE); `text` says whether the statement starts with one.
struct Shorthand {
  const char* keyword;
  uint8_t class_code;
  bool text;
  std::initializer_list<const char*> style;
};
const Shorthand kShorthands[] = {
    {"LTEXT", kStatic, true, {"SS_LEFT", "WS_GROUP"}},
    {"RTEXT", kStatic, true, {"SS_RIGHT", "WS_GROUP"}},
    {"CTEXT", kStatic, true, {"SS_CENTER", "WS_GROUP"}},
    {"PUSHBUTTON", kButton, true, {"BS_PUSHBUTTON", "WS_TABSTOP"}},
    {"DEFPUSHBUTTON", kButton, true, {"BS_DEFPUSHBUTTON", "WS_TABSTOP"}},
    {"CHECKBOX", kButton, true, {"BS_CHECKBOX", "WS_TABSTOP"}},
    {"AUTOCHECKBOX", kButton, true, {"BS_AUTOCHECKBOX", "WS_TABSTOP"}},
    {"STATE3", kButton, true, {"BS_3STATE", "WS_TABSTOP"}},
    {"AUTO3STATE", kButton, true, {"BS_AUTO3STATE", "WS_TABSTOP"}},
    {"RADIOBUTTON", kButton, true, {"BS_RADIOBUTTON", "WS_TABSTOP"}},
    {"AUTORADIOBUTTON", kButton, true, {"BS_AUTORADIOBUTTON", "WS_TABSTOP"}},
    {"GROUPBOX", kButton, true, {"BS_GROUPBOX"}},
    {"EDITTEXT", kEdit, false, {"ES_LEFT", "WS_BORDER", "WS_TABSTOP"}},
    {"LISTBOX", kListBox, false, {"LBS_NOTIFY", "WS_BORDER", "WS_VSCROLL"}},
    {"COMBOBOX", kComboBox, false, {"CBS_SIMPLE", "WS_TABSTOP"}},
    {"SCROLLBAR", kScrollBar, false, {"SBS_HORZ"}},
};

void ClassField(Bytes& out, uint8_t code, const std::string& name) {
  if (code) out.Byte(code);
  else out.Text(name);
}

// A control's text: a string, or a number (an icon's ordinal).
struct ControlText {
  std::string text;
  bool ordinal = false;
  uint16_t number = 0;
};

void TextField(Bytes& out, const ControlText& t) {
  if (t.ordinal) {
    out.Byte(0xFF);
    out.Word(t.number);
  } else {
    out.Text(t.text);
  }
}

}  // namespace

bool Parser::Dialog(Resource& res) {
  res.flags = MemoryOptions(res.flags);
  int16_t rect[4];
  for (int i = 0; i < 4; ++i) {
    if (i && !Expect(",")) return false;
    auto v = Word();
    if (!v) return false;
    rect[i] = int16_t(*v);
  }
  auto base = DefinedAll({"WS_POPUP", "WS_BORDER", "WS_SYSMENU"});
  if (!base) return false;
  auto caption_style = Defined("WS_CAPTION");
  if (!caption_style) return false;
  auto font_style = Defined("DS_SETFONT");
  if (!font_style) return false;
  uint32_t style = *base;
  bool has_caption = false, has_font = false;
  std::string caption, face, class_name;
  uint16_t points = 0;
  ResourceId menu;
  bool has_menu = false;
  for (;;) {
    if (Keyword("STYLE")) {
      auto v = Style(0);
      if (!v) return false;
      style = *v;
    } else if (Keyword("CAPTION")) {
      auto s = String("the caption in quotes");
      if (!s) return false;
      caption = *s;
      has_caption = true;
    } else if (Keyword("FONT")) {
      auto size = Word();
      if (!size || !Expect(",")) return false;
      auto s = String("the face name in quotes");
      if (!s) return false;
      points = uint16_t(*size);
      face = *s;
      has_font = true;
    } else if (Keyword("CLASS")) {
      if (pos_ < t_.size() && (t_[pos_].kind == TokenKind::String || t_[pos_].kind == TokenKind::Identifier)) {
        class_name = t_[pos_++].text;
      } else {
        return Expected("the class name");
      }
    } else if (Keyword("MENU")) {
      auto m = Id();
      if (!m) return false;
      menu = *m;
      has_menu = true;
    } else {
      break;
    }
  }
  if (has_caption) style |= *caption_style;
  if (has_font) style |= *font_style;
  if (!ExpectBegin()) return false;
  Bytes items;
  int count = 0;
  while (!IsEnd()) {
    if (AtEnd()) return Expected("END");
    if (!DialogControl(items, count)) return false;
  }
  ++pos_;
  if (count > 255) {
    error_ = Error{res.where, "expected at most 255 controls in a dialog"};
    return false;
  }
  Bytes out;
  out.Dword(style);
  out.Byte(uint8_t(count));
  for (int16_t v : rect) out.Word(uint16_t(v));
  if (!has_menu) {
    out.Byte(0);
  } else if (menu.name.empty()) {
    out.Byte(0xFF);
    out.Word(menu.ordinal);
  } else {
    out.Text(menu.name);
  }
  out.Text(class_name);
  out.Text(caption);
  if (style & *font_style) {
    out.Word(points);
    out.Text(face);
  }
  out.Append(items.v);
  res.bytes = std::move(out.v);
  return true;
}

bool Parser::DialogControl(Bytes& items, int& count) {
  auto child = DefinedAll({"WS_CHILD", "WS_VISIBLE"});
  if (!child) return false;
  ControlText text;
  auto read_text = [&]() -> bool {
    if (pos_ < t_.size() && t_[pos_].kind == TokenKind::String) {
      text.text = t_[pos_++].text;
      return true;
    }
    if (pos_ < t_.size() && t_[pos_].kind == TokenKind::Identifier) {  // an icon by name
      text.text = t_[pos_++].text;
      for (char& c : text.text) c = char(toupper((unsigned char)c));
      return true;
    }
    auto v = Word();
    if (!v) return false;
    text.ordinal = true;
    text.number = uint16_t(*v);
    return true;
  };
  auto read_words = [&](uint32_t* values, int n, bool first_needs_comma) -> bool {
    for (int i = 0; i < n; ++i) {
      if ((i || first_needs_comma) && !Expect(",")) return false;
      auto v = Word();
      if (!v) return false;
      values[i] = *v;
    }
    return true;
  };

  uint8_t class_code = 0;
  std::string class_name;
  uint32_t style = 0, id = 0, rect[4] = {0, 0, 0, 0};

  if (Keyword("CONTROL")) {
    // CONTROL text, id, class, style, x, y, cx, cy
    if (!read_text() || !Expect(",")) return false;
    auto v = Word();
    if (!v || !Expect(",")) return false;
    id = *v;
    if (pos_ < t_.size() && (t_[pos_].kind == TokenKind::String || t_[pos_].kind == TokenKind::Identifier)) {
      class_name = t_[pos_++].text;
      class_code = PredefinedClass(class_name);
    } else {
      return Expected("the control's class");
    }
    if (!Expect(",")) return false;
    auto s = Style(*child);
    if (!s) return false;
    style = *s;
    if (!read_words(rect, 4, true)) return false;
  } else if (Keyword("ICON")) {
    // ICON name, id, x, y [, cx, cy [, style]]: the size comes from the icon.
    if (!read_text() || !Expect(",")) return false;
    auto v = Word();
    if (!v) return false;
    id = *v;
    if (!read_words(rect, 2, true)) return false;
    auto icon = Defined("SS_ICON");
    if (!icon) return false;
    style = *child | *icon;
    if (Punct(",")) {
      uint32_t size[2];
      if (!read_words(size, 2, false)) return false;
      if (Punct(",")) {
        auto s = Style(style);
        if (!s) return false;
        style = *s;
      }
    }
    class_code = kStatic;
  } else {
    const Shorthand* found = nullptr;
    for (const Shorthand& s : kShorthands)
      if (IsKeyword(s.keyword)) found = &s;
    if (!found) return Expected("a control statement (CONTROL, LTEXT, PUSHBUTTON, EDITTEXT, ...) or END");
    ++pos_;
    auto defaults = DefinedAll(found->style);
    if (!defaults) return false;
    if (found->text && (!read_text() || !Expect(","))) return false;
    auto v = Word();
    if (!v) return false;
    id = *v;
    if (!read_words(rect, 4, true)) return false;
    style = *child | *defaults;
    if (Punct(",")) {
      size_t start = pos_;
      auto s = Style(style);
      if (!s) return false;
      style = *s;
      // A combo box's kind given in its styles replaces the default's
      // CBS_SIMPLE rather than adding to it (CBS_DROPDOWN | CBS_SIMPLE would
      // make a drop-down list).
      if (found->class_code == kComboBox) {
        size_t end = pos_;
        pos_ = start;
        auto given = Style(*child);
        pos_ = end;
        if (given && (*given & 3) != 0) style = (style & ~3u) | (*given & 3);
      }
    }
    class_code = found->class_code;
  }
  for (uint32_t v : rect) items.Word(uint16_t(v));
  items.Word(uint16_t(id));
  items.Dword(style);
  ClassField(items, class_code, class_name);
  TextField(items, text);
  items.Byte(0);  // no creation data
  ++count;
  return true;
}

}  // namespace rc
