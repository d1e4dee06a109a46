// The COMBOBOX class: a selection field (an EDIT child for CBS_SIMPLE and
// CBS_DROPDOWN, drawn by the combo box for CBS_DROPDOWNLIST) over a list
// box that is a child for CBS_SIMPLE and a pop-up (COMBOLBOX) that drops
// below the field otherwise. The window's height as created is the dropped
// height; the combo box itself keeps the field's height. Its CB_ messages
// are the list's LB_ ones; owner-drawn combos measure the field (item -1)
// and the items while they are created. The user's choice gives
// CBN_SELCHANGE, and from a dropped list CBN_SELENDOK and CBN_CLOSEUP (the
// field already showing the choice); CB_SETCURSEL and the other messages of
// a program notify nobody.
#include <algorithm>
#include <cstring>

#include "user/controls/controls.h"

namespace win16::user::controls {
namespace {

// Keeps one record of state per combo box window, found by its handle, while the items and the
// current selection live in the list window and are asked for each time. The record is made at
// WM_NCCREATE and the parts are built at WM_CREATE. Keys and clicks on the field go through Key
// and Drop, the list reports back through ComboSelectionChanged and ComboListDone, and Chosen
// settles a choice or a cancel. Notices are sent, not posted, so a program's handler runs in the
// middle of these functions and may even destroy the window; the shared_ptr held by the caller
// keeps the record alive meanwhile.
constexpr WORD kEditId = 1001, kListId = 1000;

struct Combo {
  HWND edit = 0, list = 0;
  // The full height, field included; PlaceList takes field_height off it to size the list.
  int drop_height = 100;
  // Includes one pixel of frame above and below, so it is the measured or set height plus 2.
  int field_height = 16;
  int item_height = 16;
  bool dropped = false;
  bool focus = false;
  bool extended_ui = false;
  HFONT font = 0;
  // The selection when the list last dropped: a cancel goes back to it, and Chosen compares with
  // it to decide on CBN_SELCHANGE.
  int sel_at_drop = -1;
};
// The table is built on first use, so it does not depend on the order in which static objects are
// set up.
StateTable<Combo>& Combos() {
  static StateTable<Combo> table;
  return table;
}
void Forget() { Combos().states.clear(); }
// The initialiser is there for its effect: it registers Forget while the program's statics are set
// up.
const bool kForget = ForgetAtSessionEnd(&Forget);

// The low two style bits hold the kind as a number, not as flags: CBS_DROPDOWNLIST (3) contains
// the bits of both others, so kinds must be compared with ==.
int Kind(HWND hwnd) { return int(StyleOf(hwnd) & 0x03); }
bool OwnerDraw(HWND hwnd) { return (StyleOf(hwnd) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0; }
int ButtonWidth() { return GetSystemMetrics(SM_CXVSCROLL); }

// Gives the empty string when the list refuses the index. Otherwise the buffer has one byte more
// than the length for the closing NUL, and the result is cut at the first NUL: "Red" reports 3,
// gets 4 bytes and comes back as 3.
std::string ItemText(const Combo& c, int i) {
  int n = int(SendMessage(c.list, LB_GETTEXTLEN, WPARAM(i), 0));
  if (n < 0) return "";
  std::string s(size_t(n) + 1, '\0');
  SendMessage(c.list, LB_GETTEXT, WPARAM(i), LPARAM(s.data()));
  s.resize(strlen(s.c_str()));
  return s;
}

// Only the low word counts, read as signed, so LB_ERR comes out as -1 whether the result arrives
// as -1 or as 0xFFFF. Callers test for a value below 0.
int CurSel(const Combo& c) { return int(int16_t(SendMessage(c.list, LB_GETCURSEL, 0, 0))); }

// The field shows the selection: the edit's text and all of it selected,
// or a redraw of the field the combo box draws.
void ShowSelection(HWND hwnd, Combo& c) {
  // Without a selection the edit is emptied. The edit's WM_SETTEXT sends no notice, so nothing
  // comes back as CBN_EDITCHANGE, and the end 0xFFFF is clamped there to the length of the text.
  // UpdateWindow paints at once, so the new choice is on screen before a caller sends its notices.
  int sel = CurSel(c);
  if (c.edit) {
    std::string s = sel >= 0 ? ItemText(c, sel) : "";
    SendMessage(c.edit, WM_SETTEXT, 0, LPARAM(s.c_str()));
    SendMessage(c.edit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
  }
  InvalidateRect(hwnd, nullptr, FALSE);
  UpdateWindow(hwnd);
}

// The button's width comes off the right except for CBS_SIMPLE, which has no button: a client
// width of 100 with a button of 17 leaves a field 83 wide.
RECT FieldRect(HWND hwnd, const Combo& c) {
  RECT r = ClientRect(hwnd);
  int right = Kind(hwnd) == CBS_SIMPLE ? r.right : r.right - ButtonWidth();
  return Rect(0, 0, right, c.field_height);
}

// A child list is placed in the combo box's client coordinates, a pop-up in screen coordinates
// just under the window. With a dropped height of 100 and a field of 18 the list gets 82 pixels.
// The pop-up keeps room for at least one item and its two border lines, however small the window
// was created.
void PlaceList(HWND hwnd, Combo& c) {
  RECT r = ClientRect(hwnd);
  if (Kind(hwnd) == CBS_SIMPLE) {
    MoveWindow(c.list, 0, c.field_height, r.right, std::max(0, c.drop_height - c.field_height), TRUE);
    return;
  }
  RECT w{};
  GetWindowRect(hwnd, &w);
  MoveWindow(c.list, w.left, w.bottom, w.right - w.left, std::max(c.item_height + 2, c.drop_height - c.field_height),
             FALSE);
}

// Opens or closes the pop-up; asking for the state it is already in does nothing, and a CBS_SIMPLE
// list is never dropped. Closing here sends no notice and keeps the list's selection, which is why
// a user's choice or cancel goes through Chosen instead.
void Drop(HWND hwnd, Combo& c, bool down) {
  if (Kind(hwnd) == CBS_SIMPLE || c.dropped == down) return;
  if (down) {
    // Sent before anything is measured or recorded, so a program may fill the list or change its
    // selection in the handler and sel_at_drop still gets the final state.
    Notify(hwnd, CBN_DROPDOWN);
    c.dropped = true;
    c.sel_at_drop = CurSel(c);
    PlaceList(hwnd, c);
    // SWP_NOACTIVATE leaves the activation where it was, so the keys keep coming to the combo box
    // or its edit while the list is up.
    SetWindowPos(c.list, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    UpdateWindow(c.list);
    // The capture sends mouse input outside the list to the list as well. ComboSelectionChanged
    // also looks at it to hold back CBN_SELCHANGE.
    SetCapture(c.list);
  } else {
    // Cleared before the capture is released and the list hidden, so a nested call to close finds
    // nothing left to do.
    c.dropped = false;
    if (GetCapture() == c.list) ReleaseCapture();
    ShowWindow(c.list, SW_HIDE);
  }
  // The field a drop-down list draws is highlighted only while the list is closed, so both
  // directions need a repaint.
  InvalidateRect(hwnd, nullptr, FALSE);
}

// Draws the button for the dropping kinds and the field's contents for CBS_DROPDOWNLIST alone; in
// the other kinds the edit child paints the text itself.
void PaintField(HWND hwnd, Combo& c, HDC hdc) {
  RECT r = ClientRect(hwnd);
  HGDIOBJ old = SelectObject(hdc, FontOrSystem(c.font));
  HBRUSH back = ControlColors(hwnd, hdc, CTLCOLOR_EDIT);
  if (Kind(hwnd) != CBS_SIMPLE) {
    RECT button = Rect(r.right - ButtonWidth(), 0, r.right, c.field_height);
    FillSolid(hdc, button, GetSysColor(COLOR_BTNFACE));
    HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
    FrameRect(hdc, &button, frame);
    DeleteObject(frame);
    int cx = (button.left + button.right) / 2, cy = c.field_height / 2 - 1;
    // Four rows make a triangle pointing down, each row one pixel shorter at both ends: with cx 50
    // the first covers 47 to 53, seven pixels, and the last only pixel 50.
    for (int k = 0; k < 4; ++k)
      FillSolid(hdc, Rect(cx - 3 + k, cy + k, cx + 4 - k, cy + k + 1), GetSysColor(COLOR_BTNTEXT));
  }
  if (Kind(hwnd) == CBS_DROPDOWNLIST) {
    RECT field = FieldRect(hwnd, c);
    FillRect(hdc, &field, back);
    int sel = CurSel(c);
    // One pixel in from the field on each side, so neither the text nor a program's drawing covers
    // the frame.
    RECT item = Rect(field.left + 1, field.top + 1, field.right - 1, field.bottom - 1);
    if (OwnerDraw(hwnd)) {
      // With nothing selected the item number is -1 cast to UINT and the item data is 0, so the
      // program is still asked to draw the empty field.
      DRAWITEMSTRUCT dis{ODT_COMBOBOX, ControlId(hwnd), UINT(sel), ODA_DRAWENTIRE,
                         UINT((c.focus && !c.dropped ? ODS_SELECTED | ODS_FOCUS : 0) | (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED)),
                         hwnd, hdc, item,
                         sel >= 0 ? DWORD(SendMessage(c.list, LB_GETITEMDATA, WPARAM(sel), 0)) : 0};
      // The program may leave other fonts, colours or clipping in the DC; restoring it keeps them
      // away from the frame drawn next.
      int saved = SaveDC(hdc);
      SendMessage(GetParent(hwnd), WM_DRAWITEM, ControlId(hwnd), LPARAM(&dis));
      RestoreDC(hdc, saved);
    } else {
      std::string s = sel >= 0 ? ItemText(c, sel) : "";
      // While the list is up it shows the selection itself, so the field is highlighted only when
      // closed and focused.
      if (c.focus && !c.dropped) {
        SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        SetBkColor(hdc, GetSysColor(COLOR_HIGHLIGHT));
      }
      // ETO_OPAQUE fills the whole item rectangle with the background colour, so the highlight
      // reaches across the field even for a short or empty text.
      ExtTextOut(hdc, item.left + 1, item.top, ETO_OPAQUE | ETO_CLIPPED, &item, s.data(), UINT(s.size()), nullptr);
      if (c.focus && !c.dropped) DrawFocusRect(hdc, &item);
    }
    HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
    FrameRect(hdc, &field, frame);
    DeleteObject(frame);
  }
  SelectObject(hdc, old);
}

// Builds the parts in a fixed order: the list, its link to the combo box, the measuring, the edit,
// and last the combo box's own size. The height asked for is kept as drop_height before the window
// shrinks to its field.
void Create(HWND hwnd, Combo& c, const CREATESTRUCT* cs) {
  DWORD style = StyleOf(hwnd);
  int width = cs ? cs->cx : 0;
  c.drop_height = cs ? cs->cy : 100;
  HINSTANCE instance = cs ? cs->hInstance : 0;
  // The list has its own vertical scroll bar style whatever the combo box was given, and only the
  // styles that have a list counterpart are carried over.
  DWORD list_style = WS_BORDER | WS_VSCROLL | LBS_NOTIFY;
  if (style & CBS_SORT) list_style |= LBS_SORT;
  if (style & CBS_OWNERDRAWFIXED) list_style |= LBS_OWNERDRAWFIXED;
  if (style & CBS_OWNERDRAWVARIABLE) list_style |= LBS_OWNERDRAWVARIABLE;
  if (style & CBS_HASSTRINGS) list_style |= LBS_HASSTRINGS;
  if (Kind(hwnd) == CBS_SIMPLE)
    c.list = CreateWindow("LISTBOX", "", list_style | WS_CHILD | WS_VISIBLE, 0, 0, width, 10, hwnd, HMENU(kListId),
                          instance, nullptr);
  else
    c.list = CreateWindow("COMBOLBOX", "", list_style | WS_POPUP, 0, 0, width, 10, hwnd, 0, instance, nullptr);
  // Leaves c.list at 0, which WM_CREATE turns into -1 so that the creation fails.
  if (!c.list) return;
  // The link comes before the measuring, because NotifyTarget finds the combo box only through it.
  AttachListToCombo(c.list, hwnd);
  // The field (item -1) and the items are measured now, before the dialog's
  // WM_INITDIALOG.
  c.item_height = FontHeight(c.font);
  // The 2 pixels are the frame lines above and below: a font 16 high gives a field of 18.
  c.field_height = c.item_height + 2;
  if (OwnerDraw(hwnd)) {
    // itemHeight starts as the font's height, so a parent that leaves the structure alone gets the
    // same field as without owner drawing. If it answers 20 the field becomes 22.
    MEASUREITEMSTRUCT field{ODT_COMBOBOX, ControlId(hwnd), UINT(-1), UINT(width), UINT(c.item_height), 0};
    SendMessage(GetParent(hwnd), WM_MEASUREITEM, ControlId(hwnd), LPARAM(&field));
    c.field_height = int(field.itemHeight) + 2;
  }
  MeasureComboList(c.list, cs);
  // Read back from the list, since the measuring may have replaced the font's height; PlaceList
  // and CB_GETITEMHEIGHT use this value.
  c.item_height = int(SendMessage(c.list, LB_GETITEMHEIGHT, 0, 0));
  if (Kind(hwnd) != CBS_DROPDOWNLIST) {
    DWORD edit_style = WS_CHILD | WS_VISIBLE | ES_LEFT;
    if (style & CBS_AUTOHSCROLL) edit_style |= ES_AUTOHSCROLL;
    int right = Kind(hwnd) == CBS_SIMPLE ? width : width - ButtonWidth();
    // The edit stops short of the button; a window narrower than the button gives it width 0
    // instead of a negative one.
    c.edit = CreateWindow("EDIT", "", edit_style, 0, 0, std::max(0, right), c.field_height, hwnd, HMENU(kEditId),
                          instance, nullptr);
    if (c.edit) AttachEditToCombo(c.edit, hwnd);
  }
  int height = Kind(hwnd) == CBS_SIMPLE ? c.drop_height : c.field_height;
  // From here a dropping combo box is only as high as its field, so what lies under the closed
  // list stays free.
  SetWindowPos(hwnd, 0, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // Comes after the resize because PlaceList takes the width from the client rectangle. A pop-up
  // is placed each time it drops.
  if (Kind(hwnd) == CBS_SIMPLE) PlaceList(hwnd, c);
}

// The user chose from the list: the field shows it, then the notices.
void Chosen(HWND hwnd, Combo& c, bool ok) {
  // Both values are copied first: Drop clears the flag, and a handler that opens the list again
  // overwrites sel_at_drop.
  bool was = c.dropped;
  int before = c.sel_at_drop;
  // When nothing was selected at the drop, before is -1 and LB_SETCURSEL clears the selection
  // again.
  if (!ok && was) SendMessage(c.list, LB_SETCURSEL, WPARAM(before), 0);
  ShowSelection(hwnd, c);
  Notify(hwnd, ok ? CBN_SELENDOK : CBN_SELENDCANCEL);
  // The handler of the notice may have destroyed the combo box, and then there is nothing left to
  // close.
  if (!IsWindow(hwnd)) return;
  Drop(hwnd, c, false);
  if (was) Notify(hwnd, CBN_CLOSEUP);
  if (ok && IsWindow(hwnd) && CurSel(c) != before) Notify(hwnd, CBN_SELCHANGE);
}

// A key that moves the selection while the list is up or closed.
bool Key(HWND hwnd, Combo& c, UINT msg, WPARAM vk) {
  // F4, or Alt with an arrow, opens the list, and the same key closes it with the current item
  // accepted.
  if (vk == VK_F4 || (msg == WM_SYSKEYDOWN && (vk == VK_DOWN || vk == VK_UP))) {
    if (c.dropped) Chosen(hwnd, c, true);
    else Drop(hwnd, c, true);
    return true;
  }
  if (c.dropped && vk == VK_RETURN) {
    Chosen(hwnd, c, true);
    return true;
  }
  if (c.dropped && vk == VK_ESCAPE) {
    Chosen(hwnd, c, false);
    return true;
  }
  if (vk == VK_UP || vk == VK_DOWN || vk == VK_PRIOR || vk == VK_NEXT || vk == VK_HOME || vk == VK_END) {
    // With Alt held these keys are not for the list, so the default handling gets them.
    if (msg != WM_KEYDOWN) return false;
    // Home and End move the caret when there is an edit.
    if ((vk == VK_HOME || vk == VK_END) && c.edit) return false;
    int before = CurSel(c);
    if (before < 0 && c.edit) {
      // Start from the item the edit's text begins.
      std::string text = WindowTextOf(c.edit);
      // Searches from the top. If the text is "Gr" and item 3 is "Green", 3 is selected silently
      // and the key below then moves from there.
      int found = int(int16_t(SendMessage(c.list, LB_FINDSTRING, WPARAM(-1), LPARAM(text.c_str()))));
      if (found >= 0) SendMessage(c.list, LB_SETCURSEL, WPARAM(found), 0);
    }
    // With still no selection the first key picks item 0 and does not move on from it.
    // LB_SETCURSEL notifies nobody, so the change has to be reported by hand.
    if (CurSel(c) < 0 && SendMessage(c.list, LB_GETCOUNT, 0, 0) > 0) {
      SendMessage(c.list, LB_SETCURSEL, 0, 0);
      ComboSelectionChanged(hwnd);
      return true;
    }
    // The list works out the movement itself, page size included.
    SendMessage(c.list, WM_KEYDOWN, vk, 0);
    return true;
  }
  return false;
}

}  // namespace

void ComboSelectionChanged(HWND combo) {
  auto c = Combos().Get(combo);
  if (!c) return;
  if (c->dropped) {
    // While the list is up the field follows; the notices come when it closes
    // (or at once for keys).
    ShowSelection(combo, *c);
    // While the list holds the capture the notice is held back; Chosen sends CBN_SELCHANGE at
    // closing if the item differs from sel_at_drop.
    if (GetCapture() != c->list) Notify(combo, CBN_SELCHANGE);
    return;
  }
  ShowSelection(combo, *c);
  Notify(combo, CBN_SELCHANGE);
}

void ComboListDone(HWND combo, bool ok) {
  if (auto c = Combos().Get(combo)) Chosen(combo, *c, ok);
}

LRESULT ComboBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto c = Combos().Get(hwnd);
  // Messages that arrive before WM_NCCREATE or after WM_NCDESTROY find no record and get the
  // default handling.
  if (!c && msg != WM_NCCREATE) return DefWindowProc(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_NCCREATE:
      Combos().Make(hwnd);
      // The scroll bars a combo box is given are its list's, never its own.
      SetWindowLong(hwnd, GWL_STYLE, LONG(StyleOf(hwnd) & ~DWORD(WS_VSCROLL | WS_HSCROLL)));
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_CREATE:
      Create(hwnd, *c, reinterpret_cast<const CREATESTRUCT*>(lParam));
      // -1 makes CreateWindow fail, so a living combo box has had its list from creation on.
      return c->list ? 0 : -1;
    case WM_DESTROY:
      // The pop-up list is not a child, so it is destroyed explicitly here.
      if (c->list && IsWindow(c->list)) DestroyWindow(c->list);
      c->list = 0;
      return 0;
    case WM_NCDESTROY:
      Combos().Drop(hwnd);
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_GETDLGCODE:
      // While the list is up all keys are claimed, so in a dialog Enter and Escape reach Key and
      // do not press the default or Cancel button.
      return DLGC_WANTARROWS | DLGC_WANTCHARS | (c->dropped ? DLGC_WANTALLKEYS : 0);
    case WM_SETFONT:
      c->font = HFONT(wParam);
      if (c->edit) SendMessage(c->edit, WM_SETFONT, wParam, lParam);
      if (c->list) SendMessage(c->list, WM_SETFONT, wParam, lParam);
      if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return c->font;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      if (hdc) PaintField(hwnd, *c, hdc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_SETTEXT:
      if (c->edit) return SendMessage(c->edit, WM_SETTEXT, wParam, lParam);
      {
        // A drop-down list shows only its items: the text selects one.
        int i = int(int16_t(SendMessage(c->list, LB_FINDSTRINGEXACT, WPARAM(-1), lParam)));
        if (i < 0) return CB_ERR;
        SendMessage(c->list, LB_SETCURSEL, WPARAM(i), 0);
        ShowSelection(hwnd, *c);
        return TRUE;
      }
    case WM_GETTEXT: {
      if (c->edit) return SendMessage(c->edit, WM_GETTEXT, wParam, lParam);
      char* out = reinterpret_cast<char*>(lParam);
      if (!out || wParam == 0) return 0;
      int sel = CurSel(*c);
      std::string s = sel >= 0 ? ItemText(*c, sel) : "";
      // Room for the NUL is part of wParam: "Green" into 4 bytes gives "Gre" and returns 3.
      size_t n = std::min(s.size(), size_t(wParam) - 1);
      memcpy(out, s.data(), n);
      out[n] = 0;
      return LRESULT(n);
    }
    case WM_GETTEXTLENGTH: {
      if (c->edit) return SendMessage(c->edit, WM_GETTEXTLENGTH, 0, 0);
      int sel = CurSel(*c);
      return sel >= 0 ? LRESULT(ItemText(*c, sel).size()) : 0;
    }
    case WM_SETFOCUS:
      if (c->edit) {
        // No notice here: the edit answers with EN_SETFOCUS, and the WM_COMMAND branch turns that
        // into CBN_SETFOCUS.
        SetFocus(c->edit);
        return 0;
      }
      c->focus = true;
      InvalidateRect(hwnd, nullptr, FALSE);
      Notify(hwnd, CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      // Focus going to the combo box's own list or edit does not count as leaving it.
      if (HWND(wParam) == c->list || (c->edit && HWND(wParam) == c->edit)) return 0;
      // Leaving with the list up is a cancel, so the selection from before the drop comes back
      // ahead of CBN_KILLFOCUS.
      if (c->dropped) Chosen(hwnd, *c, false);
      c->focus = false;
      InvalidateRect(hwnd, nullptr, FALSE);
      Notify(hwnd, CBN_KILLFOCUS);
      return 0;
    case WM_COMMAND:
      // From the edit: its focus and changes, in the combo box's name.
      if (c->edit && HWND(LOWORD(lParam)) == c->edit) {
        WORD code = HIWORD(lParam);
        // The flag keeps a focus that only moved between the parts from being announced twice.
        if (code == EN_SETFOCUS && !c->focus) {
          c->focus = true;
          Notify(hwnd, CBN_SETFOCUS);
        } else if (code == EN_KILLFOCUS) {
          HWND to = GetFocus();
          if (to != hwnd && to != c->list) {
            if (c->dropped) Chosen(hwnd, *c, false);
            c->focus = false;
            Notify(hwnd, CBN_KILLFOCUS);
          }
        } else if (code == EN_UPDATE) {
          Notify(hwnd, CBN_EDITUPDATE);
        } else if (code == EN_CHANGE) {
          Notify(hwnd, CBN_EDITCHANGE);
        }
      }
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      POINT p = PointOf(lParam);
      bool on_button = p.x >= ClientRect(hwnd).right - ButtonWidth();
      HWND focus_to = c->edit ? c->edit : hwnd;
      if (GetFocus() != focus_to) SetFocus(focus_to);
      // Moving the focus runs handlers that may destroy the window, so the record is looked up
      // again before use.
      c = Combos().Get(hwnd);
      if (!c) return 0;
      // A drop-down list opens by a click anywhere on the field, one with an edit only by its
      // button. A CBS_SIMPLE box may get here too, but Drop ignores it.
      if (Kind(hwnd) == CBS_DROPDOWNLIST || on_button) {
        if (c->dropped) Chosen(hwnd, *c, true);
        else Drop(hwnd, *c, true);
      }
      return 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (Key(hwnd, *c, msg, wParam)) return 0;
      break;
    case WM_CHAR:
      if (Kind(hwnd) == CBS_DROPDOWNLIST) {
        // A letter selects the next item it starts.
        std::string s(1, char(wParam));
        // The search starts after the current item and wraps round, so repeating a letter goes
        // through the items it starts. If the only match is the current item, i equals CurSel and
        // no notice is sent.
        int i = int(int16_t(SendMessage(c->list, LB_FINDSTRING, WPARAM(CurSel(*c)), LPARAM(s.c_str()))));
        if (i >= 0 && i != CurSel(*c)) {
          SendMessage(c->list, LB_SETCURSEL, WPARAM(i), 0);
          ComboSelectionChanged(hwnd);
        }
        return 0;
      }
      if (c->edit) return SendMessage(c->edit, WM_CHAR, wParam, lParam);
      return 0;
    case WM_ENABLE:
      if (c->edit) EnableWindow(c->edit, BOOL(wParam));
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case CB_GETEDITSEL:
      return c->edit ? SendMessage(c->edit, EM_GETSEL, 0, 0) : CB_ERR;
    case CB_SETEDITSEL:
      if (!c->edit) return CB_ERR;
      SendMessage(c->edit, EM_SETSEL, 0, lParam);
      return TRUE;
    case CB_LIMITTEXT:
      if (!c->edit) return CB_ERR;
      SendMessage(c->edit, EM_LIMITTEXT, wParam, 0);
      return TRUE;
    case CB_ADDSTRING:
      return SendMessage(c->list, LB_ADDSTRING, wParam, lParam);
    case CB_INSERTSTRING:
      return SendMessage(c->list, LB_INSERTSTRING, wParam, lParam);
    case CB_DELETESTRING: {
      // Asked before the deletion, because afterwards the index may stand for another item or
      // none. Deleting some other item leaves the field's text as it is.
      bool was_selected = CurSel(*c) == int(int16_t(wParam));
      LRESULT r = SendMessage(c->list, LB_DELETESTRING, wParam, lParam);
      if (was_selected) ShowSelection(hwnd, *c);
      return r;
    }
    case CB_DIR:
      return SendMessage(c->list, LB_DIR, wParam, lParam);
    case CB_GETCOUNT:
      return SendMessage(c->list, LB_GETCOUNT, 0, 0);
    case CB_GETCURSEL:
      return CurSel(*c);
    case CB_GETLBTEXT:
      return SendMessage(c->list, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN:
      return SendMessage(c->list, LB_GETTEXTLEN, wParam, lParam);
    case CB_RESETCONTENT:
      SendMessage(c->list, LB_RESETCONTENT, 0, 0);
      if (c->edit) SendMessage(c->edit, WM_SETTEXT, 0, LPARAM(""));
      InvalidateRect(hwnd, nullptr, FALSE);
      return CB_OKAY;
    case CB_FINDSTRING:
      return SendMessage(c->list, LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT:
      return SendMessage(c->list, LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_SELECTSTRING: {
      LRESULT i = SendMessage(c->list, LB_FINDSTRING, wParam, lParam);
      // The list's error is recognised by its low word and handed on as CB_ERR; the field is left
      // alone then.
      if (int16_t(i) < 0) return CB_ERR;
      SendMessage(c->list, LB_SETCURSEL, WPARAM(i), 0);
      ShowSelection(hwnd, *c);
      return i;
    }
    case CB_SETCURSEL: {
      LRESULT r = SendMessage(c->list, LB_SETCURSEL, wParam, 0);
      // Refreshed whatever the result, so selecting -1 empties the field.
      ShowSelection(hwnd, *c);
      return r;
    }
    case CB_SHOWDROPDOWN:
      Drop(hwnd, *c, wParam != 0);
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return c->dropped;
    case CB_GETITEMDATA:
      return SendMessage(c->list, LB_GETITEMDATA, wParam, 0);
    case CB_SETITEMDATA:
      return SendMessage(c->list, LB_SETITEMDATA, wParam, lParam);
    case CB_GETDROPPEDCONTROLRECT: {
      auto* out = reinterpret_cast<RECT*>(lParam);
      if (!out) return CB_ERR;
      RECT w{};
      GetWindowRect(hwnd, &w);
      *out = Rect(w.left, w.top, w.right, w.top + c->drop_height);
      return CB_OKAY;
    }
    case CB_SETITEMHEIGHT: {
      int h = int(LOWORD(lParam));
      // Heights from 1 to 255 are accepted; anything else changes nothing.
      if (h <= 0 || h > 255) return CB_ERR;
      // Index -1 means the field: a height of 20 makes it 22 with the frame, and CB_GETITEMHEIGHT
      // takes the 2 off again. The window is resized before the edit, whose width is worked out
      // from the client rectangle.
      if (int16_t(wParam) == -1) {
        c->field_height = h + 2;
        RECT w = ClientRect(hwnd);
        SetWindowPos(hwnd, 0, 0, 0, w.right, Kind(hwnd) == CBS_SIMPLE ? c->drop_height : c->field_height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (c->edit) MoveWindow(c->edit, 0, 0, FieldRect(hwnd, *c).right, c->field_height, TRUE);
      } else {
        SendMessage(c->list, LB_SETITEMHEIGHT, 0, MAKELPARAM(h, 0));
        c->item_height = h;
      }
      return CB_OKAY;
    }
    case CB_GETITEMHEIGHT:
      return int16_t(wParam) == -1 ? c->field_height - 2 : c->item_height;
    case CB_SETEXTENDEDUI:
      c->extended_ui = wParam != 0;
      return CB_OKAY;
    case CB_GETEXTENDEDUI:
      return c->extended_ui;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace win16::user::controls
