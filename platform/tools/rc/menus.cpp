// MENU: the 16-bit menu template. A header of two zero words, then the
// items in order: the option word (MF_POPUP for a pop-up, MF_END on the
// last item of each level, MF_GRAYED, MF_DISABLED, MF_CHECKED,
// MF_MENUBARBREAK, MF_MENUBREAK, MF_HELP), the id (not for a pop-up) and
// the NUL-terminated text; a pop-up's items follow it. A separator is an
// item with option 0, id 0 and an empty text.
#include "parser.h"

namespace rc {
namespace {

constexpr uint16_t kGrayed = 0x0001, kInactive = 0x0002, kChecked = 0x0008, kPopup = 0x0010,
                   kMenuBarBreak = 0x0020, kMenuBreak = 0x0040, kEnd = 0x0080, kHelp = 0x4000;
constexpr int kMaxDepth = 16;

}  // namespace

bool Parser::Menu(Resource& res) {
  res.flags = MemoryOptions(res.flags);
  if (!ExpectBegin()) return false;
  Bytes out;
  out.Word(0);  // version
  out.Word(0);  // offset of the items after the header
  if (!MenuItems(out, 0)) return false;
  res.bytes = std::move(out.v);
  return true;
}

// Reads items up to the END of this level (BEGIN already read) and marks
// the last one with MF_END.
bool Parser::MenuItems(Bytes& out, int depth) {
  if (depth > kMaxDepth) return Fail("pop-up menus nested too deeply");
  size_t last_option = SIZE_MAX;
  while (!IsEnd()) {
    if (AtEnd()) return Expected("END");
    bool popup = IsKeyword("POPUP");
    if (!Keyword("POPUP") && !Keyword("MENUITEM")) return Expected("MENUITEM, POPUP or END");
    if (!popup && Keyword("SEPARATOR")) {
      last_option = out.v.size();
      out.Word(0);
      out.Word(0);
      out.Text("");
      continue;
    }
    auto text = String("the item's text in quotes");
    if (!text) return false;
    uint16_t id = 0;
    if (!popup) {
      if (!Expect(",")) return false;
      auto v = Word();
      if (!v) return false;
      id = uint16_t(*v);
    }
    uint16_t option = popup ? kPopup : 0;
    for (;;) {
      Punct(",");
      if (Keyword("GRAYED")) option |= kGrayed;
      else if (Keyword("INACTIVE")) option |= kInactive;
      else if (Keyword("CHECKED")) option |= kChecked;
      else if (Keyword("MENUBARBREAK")) option |= kMenuBarBreak;
      else if (Keyword("MENUBREAK")) option |= kMenuBreak;
      else if (Keyword("HELP")) option |= kHelp;
      else break;
    }
    last_option = out.v.size();
    out.Word(option);
    if (!popup) out.Word(id);
    out.Text(*text);
    if (popup) {
      if (!ExpectBegin()) return false;
      if (IsEnd()) return Expected("MENUITEM or POPUP in the pop-up");
      if (!MenuItems(out, depth + 1)) return false;
    }
  }
  if (last_option == SIZE_MAX) return Expected("MENUITEM or POPUP");
  ++pos_;
  out.v[last_option] |= kEnd;
  return true;
}

}  // namespace rc
