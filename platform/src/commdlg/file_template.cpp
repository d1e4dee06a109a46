// The layer's own Open and Save As template: Windows 3.1's layout in dialog
// units of the 8-point "Helv" font, the standard control ids, written as the
// 16-bit template bytes the dialog manager reads.
#include <cstring>

#include "commdlg/file_dialog.h"

namespace win16::commdlg {
namespace {

struct Item {
  BYTE class_code;  // 0x80 button, 0x81 edit, 0x82 static, 0x83 list box, 0x85 combo box
  const char* text;
  int id;
  DWORD style;
  int x, y, cx, cy;
};

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kList = kChild | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_HASSTRINGS;

void Word(std::vector<BYTE>& out, int v) {
  out.push_back(BYTE(v & 0xFF));
  out.push_back(BYTE((v >> 8) & 0xFF));
}
void Dword(std::vector<BYTE>& out, DWORD v) {
  Word(out, int(v & 0xFFFF));
  Word(out, int(v >> 16));
}
void Text(std::vector<BYTE>& out, const char* s) {
  out.insert(out.end(), s, s + strlen(s));
  out.push_back(0);
}

}  // namespace

std::vector<BYTE> BuiltInTemplate(bool save) {
  const Item items[] = {
      {0x82, "File &Name:", stc3, kChild | SS_LEFT, 6, 6, 76, 9},
      {0x81, "", edt1, kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_OEMCONVERT, 6, 16, 90, 12},
      {0x83, "", lst1, kList | LBS_SORT, 6, 32, 90, 68},
      {0x82, "&Directories:", -1, kChild | SS_LEFT, 110, 6, 92, 9},
      {0x82, "", stc1, kChild | SS_LEFT | SS_NOPREFIX, 110, 18, 92, 9},
      {0x83, "", lst2, kList | LBS_OWNERDRAWFIXED, 110, 32, 92, 68},
      {0x82, save ? "Save File as &Type:" : "List Files of &Type:", stc2, kChild | SS_LEFT, 6, 104, 90, 9},
      {0x85, "", cmb1, kChild | WS_BORDER | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_AUTOHSCROLL, 6, 114, 90,
       36},
      {0x82, "Dri&ves:", stc4, kChild | SS_LEFT, 110, 104, 92, 9},
      {0x85, "", cmb2,
       kChild | WS_BORDER | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_AUTOHSCROLL | CBS_HASSTRINGS, 110, 114, 92,
       68},
      {0x80, "OK", IDOK, kChild | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON, 208, 6, 50, 14},
      {0x80, "Cancel", IDCANCEL, kChild | WS_GROUP | WS_TABSTOP | BS_PUSHBUTTON, 208, 24, 50, 14},
      {0x80, "&Help", pshHelp, kChild | WS_GROUP | WS_TABSTOP | BS_PUSHBUTTON, 208, 46, 50, 14},
      {0x80, "&Read Only", chx1, kChild | WS_GROUP | WS_TABSTOP | BS_AUTOCHECKBOX, 208, 68, 50, 12},
  };
  std::vector<BYTE> out;
  Dword(out, DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU);
  out.push_back(BYTE(sizeof items / sizeof items[0]));
  Word(out, 36);
  Word(out, 24);
  Word(out, 264);
  Word(out, 134);
  Text(out, "");  // no menu
  Text(out, "");  // the dialog class
  Text(out, save ? "Save As" : "Open");
  Word(out, 8);
  Text(out, "Helv");
  for (const Item& item : items) {
    Word(out, item.x);
    Word(out, item.y);
    Word(out, item.cx);
    Word(out, item.cy);
    Word(out, item.id);
    Dword(out, item.style);
    out.push_back(item.class_code);
    Text(out, item.text);
    out.push_back(0);  // no creation data
  }
  return out;
}

}  // namespace win16::commdlg
