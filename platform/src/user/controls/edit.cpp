// The EDIT class: single-line and multi-line text (lines end in CR LF), a
// selection from an anchor to the caret, the keys of editing (arrows, Home,
// End, Delete, Backspace, Shift to extend, Ctrl for the ends of the text),
// ES_PASSWORD (shown as the password character, read back as typed),
// ES_UPPERCASE/ES_LOWERCASE, ES_READONLY, EM_LIMITTEXT, and a single line
// that scrolls with the caret only with ES_AUTOHSCROLL (without it the text
// stops where the control ends). What the user types gives EN_UPDATE and
// EN_CHANGE; WM_SETTEXT and the EM_ messages of a program notify nobody.
// The edit of a combo box hands the keys of its list to the combo box.
#include <algorithm>
#include <vector>

#include "user/controls/controls.h"

namespace win16::user::controls {
namespace {

// Holds the text as one string with CR LF inside it, and the selection as two byte offsets; lines
// are worked out afresh from the string whenever they are needed. Typing, deleting and
// EM_REPLACESEL meet in Replace, which applies the limit and sends the notices, whereas WM_SETTEXT
// sets the text directly. Caret movements go through MoveCaret and then Redraw, which scrolls the
// caret into view and asks for a repaint. In a combo box the keys are offered to ComboKey before
// the edit uses them itself.
constexpr size_t kDefaultLimit = 30000;
// Left free at both sides of the text, in pixels.
constexpr int kMargin = 1;

struct Edit {
  std::string text;
  // Offsets from 0 to text.size(). The selection lies between them in either order, and there is
  // none when they are equal.
  size_t anchor = 0, caret = 0;
  size_t limit = kDefaultLimit;
  bool modified = false;
  // 0 shows the text as it is.
  char password = 0;
  HFONT font = 0;
  bool focus = false;
  // True from a button press until its release or the loss of focus; mouse moves extend the
  // selection only then.
  bool tracking = false;
  int scroll_x = 0;  // pixels hidden at the left
  // The first line shown, counted from 0.
  int top_line = 0;
};
StateTable<Edit>& Edits() {
  static StateTable<Edit> table;
  return table;
}
void Forget() { Edits().states.clear(); }
const bool kForget = ForgetAtSessionEnd(&Forget);

bool Multi(HWND hwnd) { return (StyleOf(hwnd) & ES_MULTILINE) != 0; }
size_t SelMin(const Edit& e) { return std::min(e.anchor, e.caret); }
size_t SelMax(const Edit& e) { return std::max(e.anchor, e.caret); }

// An offset into the text and a length that leaves out the line's CR LF.
struct Line {
  size_t start, length;
};
// Gives at least one line, even for an empty text, and an empty last one after a final line end.
// "ab\r\ncd" gives {0, 2} and {4, 2}. A lone LF ends a line too; a lone CR stays part of it.
std::vector<Line> Lines(const std::string& t) {
  std::vector<Line> lines;
  size_t start = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') {
      lines.push_back({start, i - start});
      start = i + 2;
      ++i;
    } else if (t[i] == '\n') {
      lines.push_back({start, i - start});
      start = i + 1;
    }
  }
  lines.push_back({start, t.size() - start});
  return lines;
}
size_t LineOf(const std::vector<Line>& lines, size_t at) {
  for (size_t i = 0; i + 1 < lines.size(); ++i)
    if (at < lines[i + 1].start) return i;
  return lines.size() - 1;
}

// The mask has as many characters as the text, so offsets mean the same in both.
std::string Shown(const Edit& e, size_t start, size_t length) {
  std::string s = e.text.substr(start, length);
  if (e.password) std::fill(s.begin(), s.end(), e.password);
  return s;
}

// Widths measured with the control's font.
struct Measure {
  HWND hwnd;
  HDC hdc;
  HGDIOBJ old;
  // The members are set up in the order they are declared, so hdc is ready when the font is
  // selected into it. The destructor puts the old font back before it releases the DC.
  Measure(HWND h, const Edit& e) : hwnd(h), hdc(GetDC(h)), old(SelectObject(hdc, FontOrSystem(e.font))) {}
  ~Measure() {
    SelectObject(hdc, old);
    ReleaseDC(hwnd, hdc);
  }
  int Width(const std::string& s) const { return TextWidth(hdc, s); }
};

int LineHeight(const Edit& e) { return FontHeight(e.font); }

POINT CaretPoint(HWND hwnd, const Edit& e) {
  auto lines = Lines(e.text);
  size_t line = LineOf(lines, e.caret);
  Measure m(hwnd, e);
  int x = m.Width(Shown(e, lines[line].start, e.caret - lines[line].start));
  // For a line above top_line the unsigned difference wraps and the cast to int makes it negative,
  // so the caret lands above the client area.
  return POINT{int16_t(kMargin + x - e.scroll_x), int16_t(int(line - size_t(e.top_line)) * LineHeight(e))};
}

// Adjusts scroll_x and top_line after any change to the text or caret, then moves the system caret
// if this edit has the focus.
void ShowCaretAt(HWND hwnd, Edit& e) {
  // Keep the caret in view: sideways for an auto-scrolling line or a
  // multi-line edit, up and down for a multi-line one.
  RECT r = ClientRect(hwnd);
  int width = std::max(1, r.right - kMargin * 2);
  auto lines = Lines(e.text);
  size_t line = LineOf(lines, e.caret);
  {
    Measure m(hwnd, e);
    int x = m.Width(Shown(e, lines[line].start, e.caret - lines[line].start));
    if (Multi(hwnd) || (StyleOf(hwnd) & ES_AUTOHSCROLL)) {
      // Jumps so that a quarter of the width is free beyond the caret, which spares a scroll for
      // each character. With width 100 and x 120 scroll_x becomes 45 and the caret stands at 75;
      // going back to x 30 makes it 5 and the caret stands at 25.
      if (x - e.scroll_x >= width) e.scroll_x = x - width + width / 4;
      if (x < e.scroll_x) e.scroll_x = std::max(0, x - width / 4);
    } else {
      e.scroll_x = 0;
    }
  }
  if (Multi(hwnd)) {
    int rows = std::max(1, (r.bottom - r.top) / LineHeight(e));
    if (int(line) < e.top_line) e.top_line = int(line);
    if (int(line) >= e.top_line + rows) e.top_line = int(line) - rows + 1;
  }
  // A caret is shared by all windows, so one without the focus must not move it.
  if (e.focus) {
    POINT p = CaretPoint(hwnd, e);
    SetCaretPos(p.x, p.y);
  }
}

void Redraw(HWND hwnd, Edit& e) {
  ShowCaretAt(hwnd, e);
  InvalidateRect(hwnd, nullptr, TRUE);
}

// The next and previous caret places: a CR LF is one step.
size_t Next(const Edit& e, size_t at) {
  if (at >= e.text.size()) return e.text.size();
  if (e.text[at] == '\r' && at + 1 < e.text.size() && e.text[at + 1] == '\n') return at + 2;
  return at + 1;
}
// The reverse of Next, so the caret never stops between CR and LF when moved by keys.
size_t Prev(const Edit& e, size_t at) {
  if (at == 0) return 0;
  if (at >= 2 && e.text[at - 1] == '\n' && e.text[at - 2] == '\r') return at - 2;
  return at - 1;
}

// Turns a client point into the nearest caret place. Points beyond the text are clamped to the
// first or last line and to that line's ends.
size_t CharAt(HWND hwnd, const Edit& e, POINT p) {
  auto lines = Lines(e.text);
  // A negative y is handled apart because the division rounds towards zero and would give the top
  // row. One line above it lets a drag scroll upwards.
  int row = e.top_line + (p.y < 0 ? -1 : p.y / LineHeight(e));
  size_t line = size_t(std::clamp(row, 0, int(lines.size()) - 1));
  Measure m(hwnd, e);
  int x = p.x - kMargin + e.scroll_x;
  size_t best = lines[line].start;
  for (size_t n = 0; n <= lines[line].length; ++n) {
    int w = m.Width(Shown(e, lines[line].start, n));
    if (n > 0) {
      int before = m.Width(Shown(e, lines[line].start, n - 1));
      // A character's middle divides its two sides. With characters 8 wide, x 11 is before the
      // second one's middle at 12 and gives place 1, while 13 gives place 2.
      if (x < (before + w) / 2) break;
    }
    best = lines[line].start + n;
  }
  return best;
}

// Replaces the selection with text, bounded by the limit (and, for a line
// without ES_AUTOHSCROLL that a user types in, by the control's width).
// False when nothing could be put in.
bool Replace(HWND hwnd, Edit& e, std::string text, bool by_user) {
  DWORD style = StyleOf(hwnd);
  if (!Multi(hwnd)) {
    // A single line takes pasted or sent text only up to the first line end.
    size_t end = text.find_first_of("\r\n");
    if (end != std::string::npos) text.resize(end);
  }
  if (style & ES_UPPERCASE) AnsiUpperBuff(text.data(), UINT(text.size()));
  if (style & ES_LOWERCASE) AnsiLowerBuff(text.data(), UINT(text.size()));
  size_t lo = SelMin(e), hi = SelMax(e);
  size_t kept = e.text.size() - (hi - lo);
  // The selected text gives its room back: with a limit of 10, 8 characters and 3 of them
  // selected, 5 are kept and 5 may come in. A text already over the limit leaves room for 0.
  size_t room = e.limit > kept ? e.limit - kept : 0;
  bool cut = text.size() > room;
  if (cut) text.resize(room);
  std::string next = e.text.substr(0, lo) + text + e.text.substr(hi);
  if (by_user && !Multi(hwnd) && !(style & ES_AUTOHSCROLL)) {
    Measure m(hwnd, e);
    // The copy carries the password character, so the width is measured as it would be shown.
    Edit probe = e;
    probe.text = next;
    RECT r = ClientRect(hwnd);
    // Input that would overrun is refused whole, with a beep. An empty text passes, so deleting
    // works even when the line is too wide.
    if (m.Width(Shown(probe, 0, next.size())) > r.right - 2 * kMargin && !text.empty()) {
      MessageBeep(0);
      return false;
    }
  }
  if (cut && by_user) Notify(hwnd, EN_MAXTEXT);
  // Nothing to insert and nothing to remove, as for Backspace at the start: no notices, and the
  // modified flag stays. False only if the limit took the whole text.
  if (text.empty() && lo == hi) return !cut;
  e.text = next;
  e.anchor = e.caret = lo + text.size();
  e.modified = true;
  Redraw(hwnd, e);
  if (by_user) {
    // The text, caret and flag are settled by now, so a handler that reads them gets the new
    // state.
    Notify(hwnd, EN_UPDATE);
    Notify(hwnd, EN_CHANGE);
  }
  return true;
}

void Paint(HWND hwnd, Edit& e, HDC hdc) {
  RECT r = ClientRect(hwnd);
  HGDIOBJ old = SelectObject(hdc, FontOrSystem(e.font));
  HBRUSH back = ControlColors(hwnd, hdc, CTLCOLOR_EDIT);
  FillRect(hdc, &r, back);
  if (!IsWindowEnabled(hwnd)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
  // Kept because each run sets its own colours; they are the ones the parent chose, with grey text
  // in a disabled control.
  COLORREF text_colour = GetTextColor(hdc), back_colour = GetBkColor(hdc);
  auto lines = Lines(e.text);
  int h = LineHeight(e);
  // Without the focus the selection is kept but not shown, unless ES_NOHIDESEL asks for it.
  bool show_sel = e.focus || (StyleOf(hwnd) & ES_NOHIDESEL);
  size_t lo = SelMin(e), hi = SelMax(e);
  // In opaque mode TextOut fills behind the characters, which is what paints the highlight.
  SetBkMode(hdc, OPAQUE);
  for (size_t i = size_t(e.top_line); i < lines.size(); ++i) {
    int y = int(i - size_t(e.top_line)) * h;
    if (y >= r.bottom) break;
    const Line& l = lines[i];
    int x = kMargin - e.scroll_x;
    // Three runs: before, inside and after the selection.
    size_t cuts[4] = {l.start, std::clamp(lo, l.start, l.start + l.length), std::clamp(hi, l.start, l.start + l.length),
                      l.start + l.length};
    // For a line from 10 to 20 and a selection from 12 to 15 the cuts are 10, 12, 15 and 20. A
    // selection that misses the line is clamped to one of its ends, and the empty middle run is
    // skipped.
    for (int run = 0; run < 3; ++run) {
      if (cuts[run + 1] <= cuts[run]) continue;
      std::string s = Shown(e, cuts[run], cuts[run + 1] - cuts[run]);
      bool selected = run == 1 && show_sel;
      SetTextColor(hdc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text_colour);
      SetBkColor(hdc, selected ? GetSysColor(COLOR_HIGHLIGHT) : back_colour);
      TextOut(hdc, x, y, s.data(), int(s.size()));
      x += TextWidth(hdc, s);
    }
  }
  SelectObject(hdc, old);
}

// Without extend the anchor follows and the selection is gone. Nothing is redrawn here; callers do
// that afterwards.
void MoveCaret(Edit& e, size_t to, bool extend) {
  e.caret = std::min(to, e.text.size());
  if (!extend) e.anchor = e.caret;
}

// Returns false for a key the edit does not use, so the caller can give it to DefWindowProc.
bool KeyDown(HWND hwnd, Edit& e, WPARAM vk) {
  bool shift = GetKeyState(VK_SHIFT) < 0, control = GetKeyState(VK_CONTROL) < 0;
  auto lines = Lines(e.text);
  size_t line = LineOf(lines, e.caret);
  switch (vk) {
    case VK_LEFT:
      // Without Shift a selection collapses to its left end and the caret does not step further;
      // VK_RIGHT does the same with the right end.
      MoveCaret(e, !shift && e.anchor != e.caret ? SelMin(e) : Prev(e, e.caret), shift);
      break;
    case VK_RIGHT:
      MoveCaret(e, !shift && e.anchor != e.caret ? SelMax(e) : Next(e, e.caret), shift);
      break;
    case VK_HOME:
      MoveCaret(e, control ? 0 : lines[line].start, shift);
      break;
    case VK_END:
      MoveCaret(e, control ? e.text.size() : lines[line].start + lines[line].length, shift);
      break;
    case VK_UP:
    case VK_DOWN: {
      if (!Multi(hwnd)) {
        // With one line only, Up and Down step like Left and Right.
        MoveCaret(e, vk == VK_UP ? Prev(e, e.caret) : Next(e, e.caret), shift);
        break;
      }
      size_t target = vk == VK_UP ? (line == 0 ? 0 : line - 1) : std::min(line + 1, lines.size() - 1);
      // The column is counted in characters and cut to the target line's length. It is not
      // remembered, so passing through a short line loses it.
      size_t column = std::min(e.caret - lines[line].start, lines[target].length);
      MoveCaret(e, lines[target].start + column, shift);
      break;
    }
    case VK_DELETE:
      if (StyleOf(hwnd) & ES_READONLY) return true;
      // With no selection the next character is selected first and then removed by Replace, a CR
      // LF as a whole. At the end of the text nothing gets selected and nothing happens.
      if (e.anchor == e.caret) e.caret = Next(e, e.caret);
      Replace(hwnd, e, "", true);
      return true;
    default:
      return false;
  }
  Redraw(hwnd, e);
  return true;
}

void Char(HWND hwnd, Edit& e, BYTE c) {
  if (StyleOf(hwnd) & ES_READONLY) return;
  if (c == 0x08) {
    // The same for Backspace, with the character before the caret.
    if (e.anchor == e.caret) e.caret = Prev(e, e.caret);
    Replace(hwnd, e, "", true);
  } else if (c == '\r' || c == '\n') {
    // Either character enters the pair CR LF, the form Lines and Next expect. A single line
    // ignores it.
    if (Multi(hwnd)) Replace(hwnd, e, "\r\n", true);
  } else if (c == '\t') {
    if (Multi(hwnd)) Replace(hwnd, e, "\t", true);
  } else if (c >= 0x20) {
    Replace(hwnd, e, std::string(1, char(c)), true);
  }
}

// Hands the list's keys to the combo box and returns true if it did. Home and End are not among
// them, so they move the caret. Enter and Escape go over only while the list is up; otherwise they
// keep their usual meaning.
bool ComboKey(HWND hwnd, UINT msg, WPARAM vk, LPARAM lParam) {
  HWND combo = ComboOfEdit(hwnd);
  if (!combo) return false;
  bool list_key = vk == VK_UP || vk == VK_DOWN || vk == VK_F4 || vk == VK_PRIOR || vk == VK_NEXT;
  bool dropped = SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0) != 0;
  if (list_key || (dropped && (vk == VK_RETURN || vk == VK_ESCAPE))) {
    SendMessage(combo, msg, vk, lParam);
    return true;
  }
  return false;
}

}  // namespace

LRESULT EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto e = Edits().Get(hwnd);
  if (!e && msg != WM_NCCREATE) return DefWindowProc(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_NCCREATE: {
      e = Edits().Make(hwnd);
      auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
      // The name can be a resource number in place of a pointer, so it is tested before it is
      // read.
      if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) e->text = cs->lpszName;
      if (StyleOf(hwnd) & ES_PASSWORD) e->password = '*';
      if (!(StyleOf(hwnd) & ES_MULTILINE)) {
        size_t end = e->text.find_first_of("\r\n");
        if (end != std::string::npos) e->text.resize(end);
      }
      return TRUE;
    }
    case WM_NCDESTROY:
      Edits().Drop(hwnd);
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_HASSETSEL | DLGC_WANTCHARS | DLGC_WANTARROWS;
      // Claims Enter for the text, which a dialog would otherwise use for its default button.
      if (Multi(hwnd) && (StyleOf(hwnd) & ES_WANTRETURN)) code |= DLGC_WANTALLKEYS;
      // Takes over only this one bit, which the combo box sets while its list is up.
      if (HWND combo = ComboOfEdit(hwnd)) code |= SendMessage(combo, WM_GETDLGCODE, wParam, lParam) & DLGC_WANTALLKEYS;
      return code;
    }
    case WM_SETTEXT:
      e->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
      if (!Multi(hwnd)) {
        size_t end = e->text.find_first_of("\r\n");
        if (end != std::string::npos) e->text.resize(end);
      }
      if (StyleOf(hwnd) & ES_UPPERCASE) AnsiUpperBuff(e->text.data(), UINT(e->text.size()));
      if (StyleOf(hwnd) & ES_LOWERCASE) AnsiLowerBuff(e->text.data(), UINT(e->text.size()));
      // The old offsets may lie beyond the new text, so caret and scrolling start again from 0,
      // and the text counts as unmodified.
      e->anchor = e->caret = 0;
      e->scroll_x = 0;
      e->top_line = 0;
      e->modified = false;
      Redraw(hwnd, *e);
      return TRUE;
    case WM_GETTEXT: {
      char* out = reinterpret_cast<char*>(lParam);
      if (!out || wParam == 0) return 0;
      size_t n = std::min(e->text.size(), size_t(wParam) - 1);
      std::copy_n(e->text.data(), n, out);
      out[n] = 0;
      return LRESULT(n);
    }
    case WM_GETTEXTLENGTH:
      return LRESULT(e->text.size());
    case WM_SETFONT:
      e->font = HFONT(wParam);
      if (e->focus) {
        // The caret is as high as a line, so a new font needs a new one. CreateCaret makes it
        // hidden, hence ShowCaret.
        CreateCaret(hwnd, 0, 1, LineHeight(*e));
        ShowCaret(hwnd);
      }
      if (LOWORD(lParam)) Redraw(hwnd, *e);
      return 0;
    case WM_GETFONT:
      return e->font;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      if (hdc) Paint(hwnd, *e, hdc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_SETFOCUS:
      e->focus = true;
      CreateCaret(hwnd, 0, 1, LineHeight(*e));
      // The focus flag and the caret must both exist before this call, or the caret would not be
      // positioned.
      ShowCaretAt(hwnd, *e);
      ShowCaret(hwnd);
      InvalidateRect(hwnd, nullptr, TRUE);
      Notify(hwnd, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      e->focus = false;
      DestroyCaret();
      // Ends a drag in progress, or later mouse moves would go on selecting.
      if (e->tracking && GetCapture() == hwnd) ReleaseCapture();
      e->tracking = false;
      InvalidateRect(hwnd, nullptr, TRUE);
      Notify(hwnd, EN_KILLFOCUS);
      return 0;
    case WM_KEYDOWN:
      if (ComboKey(hwnd, msg, wParam, lParam)) return 0;
      if (KeyDown(hwnd, *e, wParam)) return 0;
      break;
    case WM_SYSKEYDOWN:
      // Alt with an arrow is passed on as F4, which opens or closes the list.
      if ((wParam == VK_DOWN || wParam == VK_UP) && ComboKey(hwnd, msg, VK_F4, lParam)) return 0;
      break;
    case WM_CHAR:
      Char(hwnd, *e, BYTE(wParam));
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (GetFocus() != hwnd) SetFocus(hwnd);
      // Looked up again because a handler of the focus change may have destroyed the window.
      e = Edits().Get(hwnd);
      if (!e) return 0;
      size_t at = CharAt(hwnd, *e, PointOf(lParam));
      MoveCaret(*e, at, GetKeyState(VK_SHIFT) < 0);
      if (msg == WM_LBUTTONDBLCLK) {
        // Selects the word under the pointer, bounded by spaces and line ends: in "one two" a
        // double click at 5 selects 4 to 7. The caret goes to the end of it.
        size_t lo = at, hi = at;
        auto word = [&](size_t i) { return e->text[i] != ' ' && e->text[i] != '\r' && e->text[i] != '\n'; };
        while (lo > 0 && word(lo - 1)) --lo;
        while (hi < e->text.size() && word(hi)) ++hi;
        e->anchor = lo;
        e->caret = hi;
      }
      // Keeps the moves coming when the pointer leaves the window during a drag.
      SetCapture(hwnd);
      e->tracking = true;
      Redraw(hwnd, *e);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (e->tracking) {
        // The anchor stays where the button went down, and Redraw scrolls when the pointer is
        // beyond an edge.
        MoveCaret(*e, CharAt(hwnd, *e, PointOf(lParam)), true);
        Redraw(hwnd, *e);
      }
      return 0;
    case WM_LBUTTONUP:
      if (e->tracking) {
        e->tracking = false;
        if (GetCapture() == hwnd) ReleaseCapture();
      }
      return 0;
    case WM_CLEAR:
    case WM_CUT:
      if (!(StyleOf(hwnd) & ES_READONLY)) Replace(hwnd, *e, "", false);
      return 0;
    case EM_GETSEL:
      // The lower offset is in the low word, whichever way the selection was made.
      return MAKELRESULT(WORD(SelMin(*e)), WORD(SelMax(*e)));
    case EM_SETSEL: {
      WORD start = LOWORD(lParam), end = HIWORD(lParam);
      // A start of -1 drops the selection and leaves the caret where it is. An end of 0xFFFF is
      // clamped to the text's length, so 0 and 0xFFFF select everything.
      if (start == 0xFFFF) {
        e->anchor = e->caret;
      } else {
        e->anchor = std::min<size_t>(start, e->text.size());
        e->caret = std::min<size_t>(end, e->text.size());
      }
      Redraw(hwnd, *e);
      return 0;
    }
    case EM_REPLACESEL:
      Replace(hwnd, *e, lParam ? reinterpret_cast<const char*>(lParam) : "", false);
      return 0;
    case EM_LIMITTEXT:
      // 0 asks for the largest limit, 65534. Text already there is not shortened; only later
      // insertions are held to the limit.
      e->limit = wParam ? size_t(wParam) : 0xFFFE;
      return 0;
    case EM_GETMODIFY:
      return e->modified;
    case EM_SETMODIFY:
      e->modified = wParam != 0;
      return 0;
    case EM_GETLINECOUNT:
      return LRESULT(Lines(e->text).size());
    case EM_LINEINDEX: {
      auto lines = Lines(e->text);
      int line = int(int16_t(wParam));
      if (line < 0) line = int(LineOf(lines, e->caret));
      return size_t(line) < lines.size() ? LRESULT(lines[size_t(line)].start) : -1;
    }
    case EM_LINEFROMCHAR: {
      auto lines = Lines(e->text);
      int at = int(int16_t(wParam));
      return LRESULT(LineOf(lines, at < 0 ? e->caret : std::min<size_t>(size_t(at), e->text.size())));
    }
    case EM_LINELENGTH: {
      auto lines = Lines(e->text);
      int at = int(int16_t(wParam));
      if (at < 0) {
        // The parts of the selected lines outside the selection.
        size_t first = LineOf(lines, SelMin(*e)), last = LineOf(lines, SelMax(*e));
        // In "ab\r\ncd" with 1 to 5 selected this is 1 - 0 + 4 + 2 - 5 = 2, the "a" and the "d"
        // left over.
        return LRESULT(SelMin(*e) - lines[first].start + lines[last].start + lines[last].length - SelMax(*e));
      }
      return LRESULT(lines[LineOf(lines, std::min<size_t>(size_t(at), e->text.size()))].length);
    }
    case EM_GETLINE: {
      auto lines = Lines(e->text);
      char* out = reinterpret_cast<char*>(lParam);
      if (!out || wParam >= lines.size()) return 0;
      WORD room;
      // The caller puts the buffer's size in its first two bytes, so they are read before the text
      // overwrites them. No NUL is added; the returned count tells where the line ends.
      std::copy_n(out, 2, reinterpret_cast<char*>(&room));
      size_t n = std::min<size_t>(room, lines[wParam].length);
      std::copy_n(e->text.data() + lines[wParam].start, n, out);
      return LRESULT(n);
    }
    case EM_GETFIRSTVISIBLELINE:
      return e->top_line;
    case EM_LINESCROLL: {
      int lines = int(Lines(e->text).size());
      // Moves the view by the signed low word and leaves the caret alone; with 15 lines top_line
      // stays within 0 to 14.
      e->top_line = std::clamp(e->top_line + int(int16_t(LOWORD(lParam))), 0, std::max(0, lines - 1));
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case EM_SETPASSWORDCHAR:
      e->password = char(wParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case EM_GETPASSWORDCHAR:
      // Through BYTE, so that a character above 127 does not come back negative.
      return BYTE(e->password);
    case EM_SETREADONLY: {
      DWORD style = StyleOf(hwnd);
      // Kept in the window style, which Char and the Delete key test each time, so it takes effect
      // at once.
      SetWindowLong(hwnd, GWL_STYLE, LONG(wParam ? style | ES_READONLY : style & ~DWORD(ES_READONLY)));
      return TRUE;
    }
    case EM_GETRECT: {
      if (auto* r = reinterpret_cast<RECT*>(lParam)) *r = ClientRect(hwnd);
      return 0;
    }
    case EM_SETRECT:
    case EM_SETRECTNP:
    case EM_SETTABSTOPS:
    case EM_FMTLINES:
    case EM_EMPTYUNDOBUFFER:
      return TRUE;
    case EM_CANUNDO:
    case EM_UNDO:
    case WM_UNDO:
      return FALSE;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace win16::user::controls
