// The BUTTON class: push and default push buttons, check boxes (plain,
// automatic, three-state), radio buttons (plain and automatic, a group
// running from a WS_GROUP button to the next), group boxes, owner-drawn
// buttons. A click is a press and a release inside the button (mouse), or
// Space pressed and released (keyboard); automatic kinds change their own
// check, then the parent gets BN_CLICKED. BM_SETCHECK from a program
// notifies nobody.
#include <algorithm>
#include <vector>

#include "user/controls/controls.h"
#include "user/dialogs/dialog.h"

namespace win16::user::controls {
namespace {

// The state of one button window, made at WM_NCCREATE and dropped at WM_NCDESTROY. check is 0 for
// clear, 1 for checked and 2 for the gray third state. tracking lasts from a mouse press to its
// release or the loss of focus; meanwhile pushed follows whether the mouse is inside. Space sets
// pushed without tracking, which is how the two kinds of press are told apart.
struct Button {
  int check = 0;
  bool pushed = false;  // shown pressed (BM_SETSTATE, or the mouse held down inside)
  bool focus = false;
  bool tracking = false;
  HFONT font = 0;
};
StateTable<Button>& Buttons() {
  static StateTable<Button> table;
  return table;
}
void Forget() { Buttons().states.clear(); }
const bool kForget = ForgetAtSessionEnd(&Forget);

// The kind is the low four bits of the style, read afresh each time because BM_SETSTYLE can change
// it during the window's life.
int Kind(HWND hwnd) { return int(StyleOf(hwnd) & 0x0F); }
bool IsRadio(int kind) { return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON; }
bool IsCheck(int kind) {
  return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE;
}
bool IsPush(int kind) { return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON; }


// A radio button's round 12-pixel box: 'o' its outline, 'i' the inside,
// '*' the dot of a checked one.
constexpr const char* kRadioCircle[12] = {
    "....oooo....", "..ooiiiioo..", ".oiiiiiiiio.", ".oiii**iiio.", "oiii****iiio", "oii******iio",
    "oii******iio", "oiii****iiio", ".oiii**iiio.", ".oiiiiiiiio.", "..ooiiiioo..", "....oooo....",
};

void DrawRadioCircle(HDC hdc, int left, int top, bool pushed, bool checked) {
  COLORREF outline = GetSysColor(COLOR_WINDOWFRAME);
  COLORREF inside = GetSysColor(pushed ? COLOR_BTNFACE : COLOR_WINDOW);
  COLORREF dot = GetSysColor(COLOR_WINDOWTEXT);
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) {
      char c = kRadioCircle[y][x];
      // The corners are left alone, so the background already filled in shows around the circle.
      if (c == '.') continue;
      // An unchecked button paints its '*' pixels in the inside colour, which also wipes out an
      // earlier dot.
      SetPixel(hdc, left + x, top + y, c == 'o' ? outline : c == '*' && checked ? dot : inside);
    }
  }
}

void Paint(HWND hwnd, Button& b, HDC hdc) {
  RECT r = ClientRect(hwnd);
  int kind = Kind(hwnd);
  bool enabled = IsWindowEnabled(hwnd);
  std::string text = WindowTextOf(hwnd);
  // An owner-drawn button is left wholly to the notify target, before this function has changed
  // anything in the DC. The action is ODA_DRAWENTIRE even when only the focus or the pressed state
  // changed.
  if (kind == BS_OWNERDRAW) {
    DRAWITEMSTRUCT dis{ODT_BUTTON, ControlId(hwnd), 0, ODA_DRAWENTIRE,
                       UINT((b.pushed ? ODS_SELECTED : 0) | (b.focus ? ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED)),
                       hwnd, hdc, r, 0};
    SendMessage(NotifyTarget(hwnd), WM_DRAWITEM, ControlId(hwnd), LPARAM(&dis));
    return;
  }
  HGDIOBJ old_font = SelectObject(hdc, FontOrSystem(b.font));
  HBRUSH back = ControlColors(hwnd, hdc, CTLCOLOR_BTN);
  int mode = SetBkMode(hdc, TRANSPARENT);
  // This comes after ControlColors so that gray replaces whatever text colour was set there.
  if (!enabled) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
  RECT label = r;
  if (IsPush(kind)) {
    DrawPush(hdc, r, kind == BS_DEFPUSHBUTTON, b.pushed);
    if (enabled) SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
    // The label moves one pixel right and down with the press.
    if (b.pushed) label = Rect(r.left + 1, r.top + 1, r.right + 1, r.bottom + 1);
    DrawText(hdc, text.c_str(), int(text.size()), &label, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  } else if (kind == BS_GROUPBOX) {
    int h = FontHeight(b.font);
    // The frame's top edge runs through the middle of the title: with a font height of 16 it lies
    // 8 pixels below the window's top. The inside is not filled.
    RECT box = Rect(r.left, r.top + h / 2, r.right, r.bottom);
    HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
    FrameRect(hdc, &box, frame);
    DeleteObject(frame);
    if (!text.empty()) {
      // The opaque background makes the title blot out the piece of frame behind it.
      SetBkMode(hdc, OPAQUE);
      label = Rect(r.left + 8, r.top, r.right - 8, r.top + h);
      DrawText(hdc, text.c_str(), int(text.size()), &label, DT_LEFT | DT_SINGLELINE);
    }
  } else {
    FillRect(hdc, &r, back);
    int size = 12;
    bool left_text = (StyleOf(hwnd) & BS_LEFTTEXT) != 0;
    // The 12-pixel box is centred vertically: in a client area 20 high it covers rows 4 to 15.
    int top = (r.top + r.bottom - size) / 2;
    int left = left_text ? r.right - size : r.left;
    RECT box = Rect(left, top, left + size, top + size);
    if (IsRadio(kind)) {
      DrawRadioCircle(hdc, box.left, box.top, b.pushed, b.check == 1);
    } else {
      FillSolid(hdc, box, GetSysColor(b.pushed ? COLOR_BTNFACE : COLOR_WINDOW));
      HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
      FrameRect(hdc, &box, frame);
      DeleteObject(frame);
    }
    if (IsRadio(kind)) {
      // The dot is part of the circle.
    } else if (b.check == 1) {
      // Two diagonals make the cross, two pixels clear of the box's edges: i runs from 2 to 9, one
      // line going right from column 2 to 9, the other left from 9 to 2.
      for (int i = 2; i < size - 2; ++i) {
        SetPixel(hdc, box.left + i, box.top + i, GetSysColor(COLOR_WINDOWTEXT));
        SetPixel(hdc, box.right - 1 - i, box.top + i, GetSysColor(COLOR_WINDOWTEXT));
      }
    } else if (b.check == 2) {
      FillSolid(hdc, Rect(box.left + 2, box.top + 2, box.right - 2, box.bottom - 2), GetSysColor(COLOR_GRAYTEXT));
    }
    // Four pixels separate the box from its text, so text on the right starts at column 16.
    label = left_text ? Rect(r.left, r.top, r.right - size - 4, r.bottom) : Rect(r.left + size + 4, r.top, r.right, r.bottom);
    DrawText(hdc, text.c_str(), int(text.size()), &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  }
  if (b.focus && kind != BS_GROUPBOX) {
    RECT f = IsPush(kind) ? Rect(r.left + 4, r.top + 4, r.right - 4, r.bottom - 4) : label;
    DrawFocusRect(hdc, &f);
  }
  SetBkMode(hdc, mode);
  SelectObject(hdc, old_font);
}

void Redraw(HWND hwnd) {
  // No erasing is asked for, and UpdateWindow paints at once. A change is therefore on the screen
  // before the caller goes on, for example before the parent hears of a click.
  InvalidateRect(hwnd, nullptr, FALSE);
  UpdateWindow(hwnd);
}

// The buttons of hwnd's group among its siblings: back to the nearest
// WS_GROUP (itself included), forward to the next.
std::vector<HWND> GroupOf(HWND hwnd) {
  std::vector<HWND> siblings;
  HWND parent = GetParent(hwnd);
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) siblings.push_back(c);
  auto at = std::find(siblings.begin(), siblings.end(), hwnd);
  // A window not found among its parent's children counts as a group of its own.
  if (at == siblings.end()) return {hwnd};
  auto first = at;
  while (first != siblings.begin() && !(StyleOf(*first) & WS_GROUP)) --first;
  // The search starts after hwnd, as its own WS_GROUP begins the group and must not end it. With A
  // and D carrying WS_GROUP among A, B, C, D, a start from B gives A, B, C.
  auto last = at + 1;
  while (last != siblings.end() && !(StyleOf(*last) & WS_GROUP)) ++last;
  return std::vector<HWND>(first, last);
}

void SetCheck(HWND hwnd, Button& b, int check) {
  int kind = Kind(hwnd);
  if (!IsRadio(kind) && !IsCheck(kind)) return;
  // Only the three-state kinds can hold 2; for the others it counts as checked.
  if (check == 2 && kind != BS_3STATE && kind != BS_AUTO3STATE) check = 1;
  // An unchanged check causes neither a repaint nor a change of WS_TABSTOP.
  if (b.check == check) return;
  b.check = check;
  // The checked radio button of a group is the one Tab reaches.
  if (kind == BS_AUTORADIOBUTTON) {
    DWORD style = StyleOf(hwnd);
    SetWindowLong(hwnd, GWL_STYLE, LONG(check ? style | WS_TABSTOP : style & ~DWORD(WS_TABSTOP)));
  }
  Redraw(hwnd);
}

}  // namespace

// A click by the user: what the automatic kinds do, then BN_CLICKED.
void ClickButton(HWND hwnd) {
  auto b = Buttons().Get(hwnd);
  if (!b) return;
  int kind = Kind(hwnd);
  if (kind == BS_AUTOCHECKBOX) SetCheck(hwnd, *b, b->check ? 0 : 1);
  // The states go round: clear, checked, gray, then clear again.
  if (kind == BS_AUTO3STATE) SetCheck(hwnd, *b, (b->check + 1) % 3);
  if (kind == BS_AUTORADIOBUTTON) {
    // The rest of the group is cleared before this button is checked. Plain radio buttons in the
    // group are passed over, since their check is the program's to set.
    for (HWND other : GroupOf(hwnd)) {
      if (other == hwnd || (StyleOf(other) & 0x0F) != BS_AUTORADIOBUTTON) continue;
      if (auto ob = Buttons().Get(other)) SetCheck(other, *ob, 0);
    }
    SetCheck(hwnd, *b, 1);
  }
  // The notice goes out after the check has changed, so a parent that asks with BM_GETCHECK gets
  // the new value. It is the last step because the parent's handler may do anything, even destroy
  // the button; b is not used afterwards.
  Notify(hwnd, BN_CLICKED);
}

LRESULT ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto b = Buttons().Get(hwnd);
  // Messages that arrive before WM_NCCREATE or after WM_NCDESTROY find no state and get the
  // default handling. The cases below may use b freely, except the two creation messages let
  // through here.
  if (!b && msg != WM_NCCREATE && msg != WM_CREATE) return DefWindowProc(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_NCCREATE:
      Buttons().Make(hwnd);
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_NCDESTROY:
      Buttons().Drop(hwnd);
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_GETDLGCODE: {
      int kind = Kind(hwnd);
      if (kind == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
      if (kind == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
      if (IsRadio(kind)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
      if (kind == BS_GROUPBOX) return DLGC_STATIC;
      return DLGC_BUTTON;
    }
    case WM_ERASEBKGND:
      // Reports the background as erased: Paint fills push buttons and check boxes itself, and a
      // separate erase would flicker.
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      if (hdc) Paint(hwnd, *b, hdc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_SETFONT:
      b->font = HFONT(wParam);
      if (LOWORD(lParam)) Redraw(hwnd);
      return 0;
    case WM_GETFONT:
      return b->font;
    case WM_SETTEXT:
    case WM_ENABLE: {
      // The default handling stores the new text or enabled state first, so that the redraw shows
      // it.
      LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
      Redraw(hwnd);
      return r;
    }
    case BM_GETCHECK:
      return b->check;
    case BM_SETCHECK:
      SetCheck(hwnd, *b, int(wParam));
      return 0;
    case BM_GETSTATE:
      // The check is in the low two bits, 4 means pressed and 8 focused: a checked button with the
      // focus gives 1 + 8 = 9.
      return b->check | (b->pushed ? 4 : 0) | (b->focus ? 8 : 0);
    case BM_SETSTATE:
      if (b->pushed != (wParam != 0)) {
        b->pushed = wParam != 0;
        Redraw(hwnd);
      }
      return 0;
    case BM_SETSTYLE: {
      // Only the kind is replaced; WS_GROUP, WS_TABSTOP and the other style bits stay.
      DWORD style = (StyleOf(hwnd) & ~DWORD(0x0F)) | (DWORD(wParam) & 0x0F);
      SetWindowLong(hwnd, GWL_STYLE, LONG(style));
      if (LOWORD(lParam)) Redraw(hwnd);
      return 0;
    }
    case WM_SETFOCUS:
      b->focus = true;
      dialogs::PushButtonFocus(hwnd, true, HWND(wParam));
      Redraw(hwnd);
      return 0;
    case WM_KILLFOCUS:
      b->focus = false;
      dialogs::PushButtonFocus(hwnd, false, HWND(wParam));
      // Losing the focus cancels a press: with tracking and pushed cleared, the later release of
      // mouse or Space makes no click. The capture is given up only if this button still holds it,
      // so another window's capture is not broken.
      if (b->tracking && GetCapture() == hwnd) ReleaseCapture();
      b->tracking = false;
      b->pushed = false;
      Redraw(hwnd);
      return 0;
    case WM_LBUTTONDOWN:
    // The second press of a double click counts as an ordinary press, so quick clicking loses
    // none.
    case WM_LBUTTONDBLCLK:
      if (Kind(hwnd) == BS_GROUPBOX) return 0;
      // With the capture, moves and the release reach the button even outside it.
      SetCapture(hwnd);
      b->tracking = true;
      if (GetFocus() != hwnd) SetFocus(hwnd);
      // SetFocus sends messages to other windows, whose handlers may destroy this one, so the
      // state is looked up again rather than taken from b.
      if (auto again = Buttons().Get(hwnd)) {
        again->pushed = true;
        Redraw(hwnd);
      }
      return 0;
    case WM_MOUSEMOVE:
      if (b->tracking) {
        // Dragging out of the button lets it up and dragging back presses it again, with the press
        // still going on.
        bool in = Inside(ClientRect(hwnd), PointOf(lParam));
        if (in != b->pushed) {
          b->pushed = in;
          Redraw(hwnd);
        }
      }
      return 0;
    case WM_LBUTTONUP: {
      // A release whose press did not start here, or was cancelled, is no click.
      if (!b->tracking) return 0;
      b->tracking = false;
      if (GetCapture() == hwnd) ReleaseCapture();
      bool in = Inside(ClientRect(hwnd), PointOf(lParam));
      // The button is shown released before ClickButton, as the parent's handler may run for long,
      // say in a dialog box.
      b->pushed = false;
      Redraw(hwnd);
      if (in) ClickButton(hwnd);
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == VK_SPACE && Kind(hwnd) != BS_GROUPBOX) {
        b->pushed = true;
        Redraw(hwnd);
        return 0;
      }
      break;
    case WM_KEYUP:
      // Letting Space go while the mouse holds the button down does not click; the mouse release
      // decides then.
      if (wParam == VK_SPACE && b->pushed && !b->tracking) {
        b->pushed = false;
        Redraw(hwnd);
        ClickButton(hwnd);
        return 0;
      }
      break;
    case WM_NCHITTEST:
      // Lets the mouse through to the controls that lie inside the group box.
      if (Kind(hwnd) == BS_GROUPBOX) return HTTRANSPARENT;
      break;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

void DrawPush(HDC hdc, const RECT& r, bool is_default, bool pushed) {
  FillSolid(hdc, r, GetSysColor(COLOR_BTNFACE));
  HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
  FrameRect(hdc, &r, frame);
  if (is_default) {
    RECT inner = Rect(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
    FrameRect(hdc, &inner, frame);
  }
  DeleteObject(frame);
  // The edges start inside the frame, which is two pixels thick on a default button and one on
  // others.
  int in = is_default ? 2 : 1;
  // Raised, the button has a highlight at top and left and a shadow at bottom and right. Pressed,
  // the shadow moves to top and left, and the other edges take the face colour and vanish.
  COLORREF light = GetSysColor(pushed ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT);
  COLORREF dark = GetSysColor(pushed ? COLOR_BTNFACE : COLOR_BTNSHADOW);
  FillSolid(hdc, Rect(r.left + in, r.top + in, r.right - in, r.top + in + 1), light);
  FillSolid(hdc, Rect(r.left + in, r.top + in, r.left + in + 1, r.bottom - in), light);
  // The dark edges are two pixels thick against one for the light, and are drawn later, so they
  // win where the edges meet. For a plain button 20 high they fill rows 17 and 18, above the frame
  // in row 19.
  FillSolid(hdc, Rect(r.left + in, r.bottom - in - 2, r.right - in, r.bottom - in), dark);
  FillSolid(hdc, Rect(r.right - in - 2, r.top + in, r.right - in, r.bottom - in), dark);
}

}  // namespace win16::user::controls
