// The LISTBOX class (and COMBOLBOX, a combo box's list): items with text
// and a 32-bit datum, sorted case-blind with LBS_SORT (WM_COMPAREITEM for
// owner-drawn items without strings), one selection or many
// (LBS_MULTIPLESEL toggles, LBS_EXTENDEDSEL with Shift and Ctrl), several
// columns, a horizontal extent, owner-drawn fixed items measured once with
// WM_MEASUREITEM while the list is created and drawn with WM_DRAWITEM
// (item -1 when the list is empty), and LB_ERRSPACE when the items would
// pass the 64 KB a list's data has. The user's clicks and keys give
// LBN_SELCHANGE and LBN_DBLCLK with LBS_NOTIFY; LB_SETCURSEL and the other
// messages of a program notify nobody.
#include <algorithm>
#include <cstring>
#include <vector>

#include "user/controls/controls.h"
#include "user/controls/listbox.h"

namespace win16::user::controls {
namespace {

// Runs each list window from a List record looked up by window handle: ListBoxProc fetches the
// record, turns clicks and keys into UserSelect calls and hands the LB_ messages to Message. A
// change then shows in one of three ways: DrawNow draws the touched items at once, Changed clamps
// the top item, sets the scroll bars and invalidates, or the window is simply invalidated. Item
// positions are computed from the top item, the item height and the column width, so no layout is
// stored per item. Owner-draw requests go out through Owner, CtlType and CtlId, so that a combo
// box's list speaks as the combo box.
constexpr size_t kSpace = 0xFFF0;  // bytes of a list's data segment
// Charged for each item on top of its text, so even items without strings use up the space and
// their number stays bounded.
constexpr size_t kItemOverhead = 8;

// Without strings only data means anything and text stays empty. The selected flag counts only in
// lists with multiple selection; single lists go by List::cursel and leave it alone.
struct Item {
  std::string text;
  DWORD data = 0;
  bool selected = false;
};

// The indices must follow the items: whoever inserts or erases adjusts cursel, caret and anchor,
// then calls Changed for top. cursel is -1 with no selection, while caret, anchor and top rest at
// 0 in an empty list, so check the count before using them as an index.
struct List {
  std::vector<Item> items;
  int cursel = -1;  // single selection
  int caret = 0;    // the focus item
  // The fixed end of an extended selection: Shift and dragging select from here to the item hit.
  int anchor = 0;
  int top = 0;
  int item_height = 16;
  int column_width = 0;
  int extent = 0;
  int scroll_x = 0;
  bool focus = false;
  bool tracking = false;
  bool notify_tracked = false;  // the selection changed during a drag
  HFONT font = 0;
  // The sum of Cost over the items. Insert adds and LB_DELETESTRING subtracts the same Cost, so an
  // item's text must not change in between.
  size_t used = 0;
};
StateTable<List>& Lists() {
  static StateTable<List> table;
  return table;
}
void Forget() { Lists().states.clear(); }
// The call is what matters, not the value: as an initializer of a namespace variable it registers
// Forget without any setup function having to do so.
const bool kForget = ForgetAtSessionEnd(&Forget);

DWORD Style(HWND hwnd) { return StyleOf(hwnd); }
bool OwnerDraw(HWND hwnd) { return (Style(hwnd) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
// Decides how an item is read throughout: its text when true, otherwise the 32-bit datum stands
// for the item in adding, finding, comparing and LB_GETTEXT.
bool HasStrings(HWND hwnd) { return !OwnerDraw(hwnd) || (Style(hwnd) & LBS_HASSTRINGS); }
bool Multiple(HWND hwnd) { return (Style(hwnd) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
bool Extended(HWND hwnd) { return (Style(hwnd) & LBS_EXTENDEDSEL) != 0; }
int Count(const List& l) { return int(l.items.size()); }
// Goes by the parent's class name rather than ComboOfList, because WM_CREATE asks before the combo
// box has linked its list.
bool InCombo(HWND hwnd) {
  char name[16] = {};
  GetClassName(GetParent(hwnd), name, sizeof name);
  return lstrcmpi(name, "COMBOBOX") == 0;
}

// Where the list speaks: its parent, or the combo box's parent in a combo
// box's name.
HWND Owner(HWND hwnd) {
  if (HWND combo = ComboOfList(hwnd)) return GetParent(combo);
  return GetParent(hwnd);
}
UINT CtlType(HWND hwnd) { return ComboOfList(hwnd) ? ODT_COMBOBOX : ODT_LISTBOX; }
UINT CtlId(HWND hwnd) {
  HWND combo = ComboOfList(hwnd);
  return ControlId(combo ? combo : hwnd);
}
// The window named in owner-draw structures: the combo box for its list, to match the type and id
// given beside it.
HWND ItemWindow(HWND hwnd) {
  HWND combo = ComboOfList(hwnd);
  return combo ? combo : hwnd;
}

// Counts whole rows only: 100 pixels at 16 a row give 6. The result is at least 1, even for a
// window of no height, and callers divide by it.
int Rows(HWND hwnd, const List& l) {
  RECT r = ClientRect(hwnd);
  return std::max(1, (r.bottom - r.top) / std::max(1, l.item_height));
}
bool Columns(HWND hwnd) { return (Style(hwnd) & LBS_MULTICOLUMN) != 0; }
// Until LB_SETCOLUMNWIDTH gives a width, two columns share the client area. The result is at least
// 1 because MakeVisible divides by it.
int ColumnWidth(HWND hwnd, const List& l) {
  RECT r = ClientRect(hwnd);
  return l.column_width > 0 ? l.column_width : std::max(1, (r.right - r.left) / 2);
}

// With several columns, items run down a column and then into the next, counted from the head of
// the column that holds top. With 5 rows and top 7, that head is item 5; item 13 lies 8 further
// on, so in column 1, row 3.
RECT ItemRect(HWND hwnd, const List& l, int i) {
  RECT r = ClientRect(hwnd);
  int rows = Rows(hwnd, l);
  if (Columns(hwnd)) {
    int first = l.top - l.top % rows;
    int col = (i - first) / rows - ((i - first) < 0 ? 1 : 0);
    int row = ((i - first) % rows + rows) % rows;
    int w = ColumnWidth(hwnd, l);
    return Rect(col * w, row * l.item_height, col * w + w, (row + 1) * l.item_height);
  }
  int y = (i - l.top) * l.item_height;
  // A row spans the wider of client area and extent, moved left by the scroll: a client width of
  // 100, an extent of 300 and a scroll of 40 give -40 to 260.
  return Rect(r.left - l.scroll_x, y, std::max<int>(r.right, l.extent) - l.scroll_x, y + l.item_height);
}

// Also finds items outside the client area, which a captured mouse can point at: the search begins
// a page above top and runs on below the last visible row. Dragging past an edge thus reaches
// hidden items, and UserSelect scrolls them into view. Gives -1 where no item lies.
int ItemAt(HWND hwnd, const List& l, POINT p) {
  for (int i = std::max(0, l.top - Rows(hwnd, l)); i < Count(l); ++i) {
    RECT r = ItemRect(hwnd, l, i);
    // In a single column the tops only grow, so no later item can hold the point. With several
    // columns the next one starts at the top again, so the search must go on.
    if (r.top > p.y && !Columns(hwnd)) break;
    if (p.y >= r.top && p.y < r.bottom && (Columns(hwnd) ? p.x >= r.left && p.x < r.right : true)) return i;
  }
  return -1;
}

bool Selected(HWND hwnd, const List& l, int i) {
  return Multiple(hwnd) ? (i >= 0 && i < Count(l) && l.items[size_t(i)].selected) : i == l.cursel;
}

// Draws one item into a DC whose font and colours the caller has set. An index of -1 stands for
// the empty list, whose focus is shown in the place of the first row.
void DrawItem(HWND hwnd, const List& l, HDC hdc, int i, UINT action) {
  RECT r = i >= 0 ? ItemRect(hwnd, l, i) : Rect(0, 0, ClientRect(hwnd).right, l.item_height);
  bool sel = i >= 0 && Selected(hwnd, l, i);
  bool focus = l.focus && (i == l.caret || i < 0);
  if (OwnerDraw(hwnd)) {
    DRAWITEMSTRUCT dis{CtlType(hwnd), CtlId(hwnd), UINT(i), action,
                       UINT((sel ? ODS_SELECTED : 0) | (focus ? ODS_FOCUS : 0) | (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED)),
                       ItemWindow(hwnd), hdc, r, i >= 0 ? l.items[size_t(i)].data : 0};
    // The owner may select its own pens, fonts and colours and leave them there; restoring the DC
    // keeps them from reaching the next item.
    int saved = SaveDC(hdc);
    SendMessage(Owner(hwnd), WM_DRAWITEM, WPARAM(CtlId(hwnd)), LPARAM(&dis));
    RestoreDC(hdc, saved);
    return;
  }
  if (i < 0) {
    if (action & ODA_FOCUS) DrawFocusRect(hdc, &r);
    return;
  }
  // A change of focus alone leaves the text as it is and touches only the focus rectangle below.
  if (action != ODA_FOCUS) {
    COLORREF text = GetTextColor(hdc), back = GetBkColor(hdc);
    if (sel) {
      SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      SetBkColor(hdc, GetSysColor(COLOR_HIGHLIGHT));
    }
    const std::string& s = l.items[size_t(i)].text;
    // The opaque rectangle paints the whole row in the background colour along with the text, so a
    // selection is shown or removed without a separate fill.
    ExtTextOut(hdc, r.left + 2, r.top, ETO_OPAQUE | ETO_CLIPPED, &r, s.data(), UINT(s.size()), nullptr);
    // The same DC serves the items that follow; without this an unselected one after a selected
    // one would come out highlighted.
    SetTextColor(hdc, text);
    SetBkColor(hdc, back);
  }
  if (focus && (action & (ODA_FOCUS | ODA_DRAWENTIRE))) DrawFocusRect(hdc, &r);
}

// Draws some items at once, as a change of selection or focus shows.
void DrawNow(HWND hwnd, const List& l, const std::vector<int>& items, UINT action) {
  // A hidden list needs no drawing now: WM_PAINT draws it from the record when it is shown.
  if (!IsWindowVisible(hwnd)) return;
  HDC hdc = GetDC(hwnd);
  HGDIOBJ old = SelectObject(hdc, FontOrSystem(l.font));
  ControlColors(hwnd, hdc, CTLCOLOR_LISTBOX);
  int rows = Rows(hwnd, l);
  for (int i : items) {
    // The extra row takes in an item cut off at the bottom edge, which Rows doesn't count. The
    // check against Count below matters for a caret of 0 in an empty list.
    bool shown = i < 0 || (Columns(hwnd) ? i >= l.top - l.top % rows : i >= l.top && i < l.top + rows + 1);
    if (shown && i < Count(l)) DrawItem(hwnd, l, hdc, i, action);
  }
  SelectObject(hdc, old);
  ReleaseDC(hwnd, hdc);
}

void Paint(HWND hwnd, const List& l, HDC hdc) {
  HGDIOBJ old = SelectObject(hdc, FontOrSystem(l.font));
  HBRUSH back = ControlColors(hwnd, hdc, CTLCOLOR_LISTBOX);
  RECT r = ClientRect(hwnd);
  // The owner draws its items whole, over what they showed before (a drag's
  // drop-target mark is drawn so); only the rest of the list is filled.
  RECT fill = r;
  // With 3 items of 16 pixels from the top, filling starts at 48. The clamp covers lists longer
  // than the window, where nothing is left to fill.
  if (OwnerDraw(hwnd) && !Columns(hwnd) && !l.items.empty())
    fill.top = int16_t(std::clamp((Count(l) - l.top) * l.item_height, 0, int(r.bottom)));
  if (fill.top < fill.bottom) FillRect(hdc, &fill, back);
  if (l.items.empty()) {
    if (OwnerDraw(hwnd) && l.focus) DrawItem(hwnd, l, hdc, -1, ODA_DRAWENTIRE);
  } else {
    int rows = Rows(hwnd, l);
    int first = Columns(hwnd) ? l.top - l.top % rows : l.top;
    for (int i = first; i < Count(l); ++i) {
      RECT ir = ItemRect(hwnd, l, i);
      // Later items lie still further right or down, so the first one wholly outside ends the
      // drawing.
      if (Columns(hwnd) ? ir.left >= r.right : ir.top >= r.bottom) break;
      DrawItem(hwnd, l, hdc, i, ODA_DRAWENTIRE);
    }
  }
  SelectObject(hdc, old);
}

// The bar's unit depends on the layout: columns for a list of several columns, items for a
// vertical bar, pixels for a horizontal extent. Scroll must read thumb positions in the same
// units.
void UpdateScroll(HWND hwnd, List& l) {
  int rows = Rows(hwnd, l);
  if (Columns(hwnd)) {
    if (Style(hwnd) & WS_HSCROLL) {
      // Rounds up so that a part-filled column counts: 11 items in 5 rows make 3 columns, range 0
      // to 2.
      int cols = (Count(l) + rows - 1) / rows;
      SetScrollRange(hwnd, SB_HORZ, 0, std::max(0, cols - 1), FALSE);
      SetScrollPos(hwnd, SB_HORZ, l.top / rows, TRUE);
    }
    return;
  }
  if (Style(hwnd) & WS_VSCROLL) {
    SetScrollRange(hwnd, SB_VERT, 0, std::max(0, Count(l) - rows), FALSE);
    SetScrollPos(hwnd, SB_VERT, l.top, TRUE);
  }
  if (Style(hwnd) & WS_HSCROLL) {
    int width = ClientRect(hwnd).right;
    SetScrollRange(hwnd, SB_HORZ, 0, std::max(0, l.extent - width), FALSE);
    SetScrollPos(hwnd, SB_HORZ, l.scroll_x, TRUE);
  }
}

// To be called after anything that alters the number of items, their height or the window's size,
// as each can leave top out of range. In a single column the last page stays full: 20 items with 6
// rows let top go no further than 14.
void Changed(HWND hwnd, List& l) {
  int rows = Rows(hwnd, l);
  l.top = std::clamp(l.top, 0, std::max(0, Columns(hwnd) ? Count(l) - 1 : Count(l) - rows));
  UpdateScroll(hwnd, l);
  InvalidateRect(hwnd, nullptr, TRUE);
}

void SetTop(HWND hwnd, List& l, int top) {
  l.top = top;
  Changed(hwnd, l);
}

// Scrolls only if the item lies outside the page, and then just far enough. An item above becomes
// the top one; one below becomes the last: with 6 rows and top 0, item 9 gives top 4.
void MakeVisible(HWND hwnd, List& l, int i) {
  if (i < 0) return;
  int rows = Rows(hwnd, l);
  // Only whole columns count. With 5 rows and 2 columns a page is 10 items; from top 0, item 12
  // gives 12 - 10 + 5 = 7, rounded down to the column head 5, so items 5 to 14 show.
  int page = Columns(hwnd) ? rows * std::max(1, ClientRect(hwnd).right / ColumnWidth(hwnd, l)) : rows;
  if (i < l.top) SetTop(hwnd, l, Columns(hwnd) ? i - i % rows : i);
  else if (i >= l.top + page) SetTop(hwnd, l, Columns(hwnd) ? (i - page + rows) - (i - page + rows) % rows : i - rows + 1);
}

std::string ItemText(HWND hwnd, const Item& item) {
  if (HasStrings(hwnd)) return item.text;
  // The datum's four raw bytes, with no terminating zero; they may hold zeros themselves, so use
  // the string's size.
  return std::string(reinterpret_cast<const char*>(&item.data), 4);
}

// Negative when a sorts before b, 0 when they are equal. Without strings only the owner knows what
// the data mean, so each comparison sends it a message.
int Compare(HWND hwnd, const Item& a, int index_b, const Item& b) {
  if (HasStrings(hwnd)) return CompareText(a.text, b.text);
  COMPAREITEMSTRUCT cis{CtlType(hwnd), CtlId(hwnd), ItemWindow(hwnd), UINT(-1), a.data, UINT(index_b), b.data};
  // The reply is a 16-bit number; without the narrowing, 0xFFFF would count as 65535 instead of
  // -1.
  return int(int16_t(SendMessage(Owner(hwnd), WM_COMPAREITEM, WPARAM(CtlId(hwnd)), LPARAM(&cis))));
}

// Text, terminating zero and overhead: "abc" costs 3 + 1 + 8 = 12.
size_t Cost(const Item& item) { return item.text.size() + 1 + kItemOverhead; }

// Returns the index the item got, LB_ERRSPACE or LB_ERR. A position of -1 appends, as does one
// equal to the count; a larger one is refused. The text is copied, so the caller's string need not
// outlive the call, and a null pointer counts as an empty string.
int Insert(HWND hwnd, List& l, int at, LPARAM value, bool sorted) {
  Item item;
  if (HasStrings(hwnd))
    item.text = value ? reinterpret_cast<const char*>(value) : "";
  else
    item.data = DWORD(value);
  // Checked before anything is altered, so a refused item leaves the list as it was.
  if (l.used + Cost(item) > kSpace) {
    if (ComboOfList(hwnd)) Notify(ComboOfList(hwnd), CBN_ERRSPACE);
    else if (Style(hwnd) & LBS_NOTIFY) Notify(hwnd, LBN_ERRSPACE);
    return LB_ERRSPACE;
  }
  if (sorted) {
    // Walks past equal items too, so duplicates keep the order in which they were added.
    at = 0;
    while (at < Count(l) && Compare(hwnd, l.items[size_t(at)], at, item) <= 0) ++at;
  } else if (at < 0 || at > Count(l)) {
    if (at >= 0 && at > Count(l)) return LB_ERR;
    at = Count(l);
  }
  l.used += Cost(item);
  l.items.insert(l.items.begin() + at, item);
  // Keeps the selection on the same item: with item 2 selected, an insertion at 1 makes it 3.
  // Caret and anchor move likewise, except for the first item of all, where they must stay at 0.
  if (l.cursel >= at) ++l.cursel;
  if (l.caret >= at && Count(l) > 1) ++l.caret;
  if (l.anchor >= at && Count(l) > 1) ++l.anchor;
  Changed(hwnd, l);
  return at;
}

// Lets the owner free what the datum refers to. Call it while the item is still in the list, since
// the datum is read from there.
void DeleteNotice(HWND hwnd, const List& l, int i) {
  if (!OwnerDraw(hwnd) || HasStrings(hwnd)) return;
  DELETEITEMSTRUCT dis{CtlType(hwnd), CtlId(hwnd), UINT(i), ItemWindow(hwnd), l.items[size_t(i)].data};
  SendMessage(Owner(hwnd), WM_DELETEITEM, WPARAM(CtlId(hwnd)), LPARAM(&dis));
}

int Find(HWND hwnd, const List& l, int after, const std::string& s, bool exact) {
  int n = Count(l);
  if (n == 0) return LB_ERR;
  // The search begins behind the given item and wraps, so that item is tried last: with 5 items
  // and after 3 the order is 4, 0, 1, 2, 3. An index outside the list starts at item 0.
  int start = after < 0 || after >= n ? 0 : after + 1;
  for (int k = 0; k < n; ++k) {
    int i = (start + k) % n;
    const Item& item = l.items[size_t(i)];
    bool hit = HasStrings(hwnd) ? (exact ? CompareText(item.text, s) == 0 : HasPrefix(item.text, s))
                                : s.size() >= 4 && memcmp(&item.data, s.data(), 4) == 0;
    if (hit) return i;
  }
  return LB_ERR;
}

// Selection by the user: single lists move the one selection, extended
// lists select a range from the anchor (Shift) or add (Ctrl).
void UserSelect(HWND hwnd, List& l, int i, bool shift, bool control, bool toggle) {
  if (i < 0 || i >= Count(l)) return;
  std::vector<int> changed;
  int old_caret = l.caret;
  if (!Multiple(hwnd)) {
    if (l.cursel != i) {
      if (l.cursel >= 0) changed.push_back(l.cursel);
      changed.push_back(i);
      l.cursel = i;
    }
  } else if (!Extended(hwnd) || toggle) {
    // Without toggle, a LBS_MULTIPLESEL list just moves its caret, as when the owner answers a key
    // with an item.
    if (toggle) {
      l.items[size_t(i)].selected = !l.items[size_t(i)].selected;
      changed.push_back(i);
    }
  } else {
    // A plain choice starts a new range; with Shift the anchor stays, so repeated Shift choices
    // grow or shrink the same range.
    if (!shift) l.anchor = i;
    int lo = std::min(l.anchor, i), hi = std::max(l.anchor, i);
    for (int k = 0; k < Count(l); ++k) {
      // With the anchor at 2, Shift and item 5 select 2 to 5 and clear the rest; with Ctrl held as
      // well, a selected item 8 stays selected.
      bool want = (k >= lo && k <= hi) || (control && (!shift || k < lo || k > hi) && l.items[size_t(k)].selected && k != i);
      if (control && !shift && k == i) want = !l.items[size_t(k)].selected;
      if (want != l.items[size_t(k)].selected) {
        l.items[size_t(k)].selected = want;
        changed.push_back(k);
      }
    }
  }
  // Set before the drawing, since DrawItem takes the focus state from it: the old item must be
  // drawn without focus and the new one with it.
  l.caret = i;
  if (l.focus && old_caret != i) DrawNow(hwnd, l, {old_caret}, ODA_FOCUS);
  DrawNow(hwnd, l, changed, ODA_SELECT);
  if (l.focus && old_caret != i) DrawNow(hwnd, l, {i}, ODA_FOCUS);
  MakeVisible(hwnd, l, i);
  // Choosing the selected item again notifies nobody. The notice comes after all changes, so a
  // program that asks for the selection in its handler gets the new one.
  if (!changed.empty()) {
    if (HWND combo = ComboOfList(hwnd)) ComboSelectionChanged(combo);
    else if (Style(hwnd) & LBS_NOTIFY) Notify(hwnd, LBN_SELCHANGE);
  }
}

void Measure(HWND hwnd, List& l, const CREATESTRUCT* cs) {
  l.item_height = FontHeight(l.font);
  if (!OwnerDraw(hwnd)) return;
  // The height starts as the font's, so an owner that doesn't answer leaves a usable value. One
  // height serves the whole list, even with LBS_OWNERDRAWVARIABLE.
  MEASUREITEMSTRUCT mis{CtlType(hwnd), CtlId(hwnd), 0, UINT(cs ? cs->cx : 0), UINT(l.item_height), 0};
  SendMessage(Owner(hwnd), WM_MEASUREITEM, WPARAM(CtlId(hwnd)), LPARAM(&mis));
  l.item_height = std::max(1, int(mis.itemHeight));
}

// Carries out the LB_ messages. Indices come as 16-bit values and are narrowed first, so that
// 0xFFFF is read as -1; most queries answer LB_ERR for an index outside the list.
LRESULT Message(HWND hwnd, List& l, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case LB_ADDSTRING:
      return Insert(hwnd, l, -1, lParam, (Style(hwnd) & LBS_SORT) != 0);
    case LB_INSERTSTRING:
      return Insert(hwnd, l, int(int16_t(wParam)), lParam, false);
    case LB_DELETESTRING: {
      int i = int(int16_t(wParam));
      if (i < 0 || i >= Count(l)) return LB_ERR;
      // The owner is told and the space given back while the item still exists; both read it.
      DeleteNotice(hwnd, l, i);
      l.used -= Cost(l.items[size_t(i)]);
      l.items.erase(l.items.begin() + i);
      // Deleting the selected item leaves no selection rather than passing it to a neighbour; a
      // selection further down moves up with its item.
      if (l.cursel == i) l.cursel = -1;
      else if (l.cursel > i) --l.cursel;
      if (l.caret > i || l.caret >= Count(l)) l.caret = std::max(0, l.caret - 1);
      if (l.anchor > i || l.anchor >= Count(l)) l.anchor = std::max(0, l.anchor - 1);
      Changed(hwnd, l);
      return Count(l);
    }
    case LB_RESETCONTENT:
      for (int i = 0; i < Count(l); ++i) DeleteNotice(hwnd, l, i);
      l.items.clear();
      l.used = 0;
      l.cursel = -1;
      l.caret = l.anchor = l.top = 0;
      Changed(hwnd, l);
      return 0;
    case LB_GETCOUNT:
      return Count(l);
    case LB_GETTEXT: {
      int i = int(int16_t(wParam));
      char* out = reinterpret_cast<char*>(lParam);
      if (i < 0 || i >= Count(l) || !out) return LB_ERR;
      std::string s = ItemText(hwnd, l.items[size_t(i)]);
      // The caller's buffer must hold the text and its terminating zero, one byte more than
      // LB_GETTEXTLEN reports. A datum is copied as four bytes without a zero.
      memcpy(out, s.data(), s.size());
      if (HasStrings(hwnd)) out[s.size()] = 0;
      return LRESULT(HasStrings(hwnd) ? s.size() : 4);
    }
    case LB_GETTEXTLEN: {
      int i = int(int16_t(wParam));
      if (i < 0 || i >= Count(l)) return LB_ERR;
      return LRESULT(HasStrings(hwnd) ? l.items[size_t(i)].text.size() : 4);
    }
    case LB_GETITEMDATA: {
      int i = int(int16_t(wParam));
      if (i < 0 || i >= Count(l)) return LB_ERR;
      return LRESULT(l.items[size_t(i)].data);
    }
    case LB_SETITEMDATA: {
      int i = int(int16_t(wParam));
      if (i < 0 || i >= Count(l)) return LB_ERR;
      l.items[size_t(i)].data = DWORD(lParam);
      return 0;
    }
    case LB_SETCURSEL: {
      if (Multiple(hwnd)) return LB_ERR;
      int i = int(int16_t(wParam));
      int old = l.cursel;
      // Any index outside the list, -1 included, clears the selection. The answer is then LB_ERR,
      // although the clearing has worked.
      l.cursel = i >= 0 && i < Count(l) ? i : -1;
      if (l.cursel >= 0) {
        l.caret = l.cursel;
        MakeVisible(hwnd, l, l.cursel);
      }
      if (old != l.cursel) InvalidateRect(hwnd, nullptr, TRUE);
      return l.cursel >= 0 ? l.cursel : LB_ERR;
    }
    case LB_GETCURSEL:
      // With many selections there is no single current one, so the caret item stands in for it.
      if (Multiple(hwnd)) return Count(l) ? l.caret : LB_ERR;
      return l.cursel >= 0 ? l.cursel : LB_ERR;
    case LB_SETSEL: {
      if (!Multiple(hwnd)) return LB_ERR;
      // The index is in lParam, as wParam says whether to select or clear; -1 applies that to the
      // whole list and leaves the caret alone.
      int i = int(int16_t(LOWORD(lParam)));
      if (i >= Count(l)) return LB_ERR;
      for (int k = 0; k < Count(l); ++k)
        if (i < 0 || k == i) l.items[size_t(k)].selected = wParam != 0;
      if (i >= 0) l.caret = l.anchor = i;
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case LB_SELITEMRANGE: {
      if (!Multiple(hwnd)) return LB_ERR;
      int lo = LOWORD(lParam), hi = HIWORD(lParam);
      // Both ends are included, and a range that runs past the last item is cut there.
      for (int k = std::max(0, lo); k <= hi && k < Count(l); ++k) l.items[size_t(k)].selected = wParam != 0;
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case LB_GETSEL: {
      int i = int(int16_t(wParam));
      if (i < 0 || i >= Count(l)) return LB_ERR;
      return Selected(hwnd, l, i) ? 1 : 0;
    }
    case LB_GETSELCOUNT: {
      if (!Multiple(hwnd)) return LB_ERR;
      return std::count_if(l.items.begin(), l.items.end(), [](const Item& it) { return it.selected; });
    }
    case LB_GETSELITEMS: {
      if (!Multiple(hwnd)) return LB_ERR;
      int* out = reinterpret_cast<int*>(lParam);
      int n = 0;
      // Stops at the number of entries the caller's array holds, so the answer can be less than
      // LB_GETSELCOUNT.
      for (int k = 0; k < Count(l) && n < int(wParam) && out; ++k)
        if (l.items[size_t(k)].selected) out[n++] = k;
      return n;
    }
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
    case LB_SELECTSTRING: {
      std::string s;
      // Without strings lParam is itself the datum sought, not a pointer; its low four bytes are
      // passed on for Find to compare.
      if (HasStrings(hwnd)) s = lParam ? reinterpret_cast<const char*>(lParam) : "";
      else s.assign(reinterpret_cast<const char*>(&lParam), 4);
      int i = Find(hwnd, l, int(int16_t(wParam)), s, msg == LB_FINDSTRINGEXACT);
      if (msg == LB_SELECTSTRING && i >= 0) {
        if (Multiple(hwnd)) return LB_ERR;
        Message(hwnd, l, LB_SETCURSEL, WPARAM(i), 0);
      }
      return i;
    }
    case LB_DIR: {
      std::vector<std::string> entries;
      const char* spec = reinterpret_cast<const char*>(lParam);
      if (!DirectoryEntries(spec ? spec : "", UINT(wParam), &entries)) return LB_ERR;
      int last = LB_ERR;
      for (auto& e : entries) {
        int r = Insert(hwnd, l, -1, LPARAM(e.c_str()), (Style(hwnd) & LBS_SORT) != 0);
        // Names added before the space ran out stay in the list.
        if (r == LB_ERRSPACE) return LB_ERRSPACE;
        last = r;
      }
      return last;
    }
    case LB_GETTOPINDEX:
      return l.top;
    case LB_SETTOPINDEX: {
      int i = int(int16_t(wParam));
      // Index 0 is accepted for an empty list as well. SetTop may settle on a smaller index than
      // asked for, to keep the last page full.
      if (i < 0 || i >= std::max(1, Count(l))) return LB_ERR;
      SetTop(hwnd, l, i);
      return 0;
    }
    case LB_GETITEMRECT: {
      int i = int(int16_t(wParam));
      auto* out = reinterpret_cast<RECT*>(lParam);
      if (i < 0 || i >= std::max(1, Count(l)) || !out) return LB_ERR;
      *out = ItemRect(hwnd, l, i);
      return 1;
    }
    case LB_SETCARETINDEX: {
      int i = int(int16_t(wParam));
      if (i < 0 || i >= Count(l)) return LB_ERR;
      l.caret = i;
      MakeVisible(hwnd, l, i);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case LB_GETCARETINDEX:
      return l.caret;
    case LB_SETITEMHEIGHT:
      l.item_height = std::max(1, int(LOWORD(lParam)));
      Changed(hwnd, l);
      return 0;
    case LB_GETITEMHEIGHT:
      return l.item_height;
    case LB_SETCOLUMNWIDTH:
      l.column_width = int(wParam);
      Changed(hwnd, l);
      return 0;
    case LB_GETHORIZONTALEXTENT:
      return l.extent;
    case LB_SETHORIZONTALEXTENT:
      l.extent = int(wParam);
      // A smaller extent may leave the view scrolled beyond its end, so the offset is pulled back
      // before the scroll bar is set.
      l.scroll_x = std::clamp(l.scroll_x, 0, std::max(0, l.extent - ClientRect(hwnd).right));
      Changed(hwnd, l);
      return 0;
    case LB_SETTABSTOPS:
      return TRUE;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

void Scroll(HWND hwnd, List& l, int bar, int code, int pos) {
  int rows = Rows(hwnd, l);
  if (bar == SB_VERT || Columns(hwnd)) {
    // With several columns a step is a whole column, so that top moves from one column head to the
    // next.
    int step = Columns(hwnd) ? rows : 1, page = Columns(hwnd) ? rows : rows;
    int top = l.top;
    if (code == SB_LINEUP) top -= step;
    if (code == SB_LINEDOWN) top += step;
    if (code == SB_PAGEUP) top -= page;
    if (code == SB_PAGEDOWN) top += page;
    if (code == SB_THUMBPOSITION || code == SB_THUMBTRACK) top = Columns(hwnd) ? pos * rows : pos;
    if (code == SB_TOP) top = 0;
    // Past the end on purpose: Changed brings it back to the last allowed top.
    if (code == SB_BOTTOM) top = Count(l);
    SetTop(hwnd, l, std::max(0, top));
  } else {
    int x = l.scroll_x, width = ClientRect(hwnd).right;
    if (code == SB_LINEUP) x -= 8;
    if (code == SB_LINEDOWN) x += 8;
    if (code == SB_PAGEUP) x -= width;
    if (code == SB_PAGEDOWN) x += width;
    if (code == SB_THUMBPOSITION || code == SB_THUMBTRACK) x = pos;
    l.scroll_x = std::clamp(x, 0, std::max(0, l.extent - width));
    Changed(hwnd, l);
  }
}

// Answers whether the key was used, so that others go on to default handling. Movement is clamped
// at both ends instead of wrapping.
bool Key(HWND hwnd, List& l, WPARAM vk) {
  if (l.items.empty()) return false;
  int rows = Rows(hwnd, l);
  int i = l.caret;
  switch (vk) {
    case VK_UP: i -= 1; break;
    case VK_DOWN: i += 1; break;
    case VK_LEFT: i -= Columns(hwnd) ? rows : 1; break;
    case VK_RIGHT: i += Columns(hwnd) ? rows : 1; break;
    case VK_PRIOR: i -= rows; break;
    case VK_NEXT: i += rows; break;
    case VK_HOME: i = 0; break;
    case VK_END: i = Count(l) - 1; break;
    case VK_SPACE:
      if (Multiple(hwnd)) UserSelect(hwnd, l, l.caret, false, false, true);
      return true;
    default:
      return false;
  }
  i = std::clamp(i, 0, Count(l) - 1);
  bool shift = GetKeyState(VK_SHIFT) < 0;
  // In a LBS_MULTIPLESEL list the arrows move only the caret; the space bar then toggles the item
  // there.
  if (Multiple(hwnd) && !Extended(hwnd)) {
    int old = l.caret;
    l.caret = i;
    DrawNow(hwnd, l, {old}, ODA_FOCUS);
    DrawNow(hwnd, l, {i}, ODA_FOCUS);
    MakeVisible(hwnd, l, i);
  } else {
    UserSelect(hwnd, l, i, shift, false, false);
  }
  return true;
}

}  // namespace

LRESULT ListBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto l = Lists().Get(hwnd);
  // Messages can arrive before WM_NCCREATE has made the record or after WM_NCDESTROY has dropped
  // it; they get default handling.
  if (!l && msg != WM_NCCREATE) return DefWindowProc(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_NCCREATE:
      Lists().Make(hwnd);
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_CREATE:
      // A combo box's list is measured by the combo box once linked (combobox.cpp).
      if (!InCombo(hwnd)) Measure(hwnd, *l, reinterpret_cast<const CREATESTRUCT*>(lParam));
      UpdateScroll(hwnd, *l);
      return 0;
    case WM_NCDESTROY:
      if (l) {
        // The last chance for the owner to free its data, so it must come before the record is
        // dropped.
        for (int i = 0; i < Count(*l); ++i) DeleteNotice(hwnd, *l, i);
      }
      Lists().Drop(hwnd);
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_GETDLGCODE:
      // Has a dialog pass arrows and characters to the list instead of moving the focus or looking
      // for a mnemonic.
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFONT:
      l->font = HFONT(wParam);
      // An owner-drawn list keeps the height its owner measured, whatever the font.
      if (!OwnerDraw(hwnd)) l->item_height = FontHeight(l->font);
      Changed(hwnd, *l);
      return 0;
    case WM_GETFONT:
      return l->font;
    case WM_SIZE:
      Changed(hwnd, *l);
      return 0;
    case WM_ERASEBKGND:
      // Claims the background is erased, since Paint fills what the items don't cover; erasing
      // here as well would flicker.
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      if (hdc) Paint(hwnd, *l, hdc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_SETFOCUS:
      l->focus = true;
      DrawNow(hwnd, *l, {l->items.empty() ? -1 : l->caret}, ODA_FOCUS);
      if (!ComboOfList(hwnd)) Notify(hwnd, LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      DrawNow(hwnd, *l, {l->items.empty() ? -1 : l->caret}, ODA_FOCUS);
      l->focus = false;
      if (l->tracking && GetCapture() == hwnd) ReleaseCapture();
      l->tracking = false;
      if (!ComboOfList(hwnd)) Notify(hwnd, LBN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      POINT p = PointOf(lParam);
      // A dropped list holds the mouse, so it also sees clicks elsewhere; such a click closes it
      // without a choice.
      if (HWND combo = ComboOfList(hwnd); combo && !Inside(ClientRect(hwnd), p)) {
        ComboListDone(combo, false);
        return 0;
      }
      if (!ComboOfList(hwnd) && GetFocus() != hwnd) SetFocus(hwnd);
      // SetFocus sends messages to the program, which may destroy the list in answer, so the
      // record is looked up again before use.
      l = Lists().Get(hwnd);
      if (!l) return 0;
      int i = ItemAt(hwnd, *l, p);
      bool shift = (wParam & MK_SHIFT) != 0, control = (wParam & MK_CONTROL) != 0;
      if (i >= 0) {
        // A click toggles in LBS_MULTIPLESEL lists, and with Ctrl alone in extended ones. Ctrl
        // with Shift adds a range instead.
        bool toggle = (Multiple(hwnd) && !Extended(hwnd)) || (Extended(hwnd) && control && !shift);
        UserSelect(hwnd, *l, i, shift, control, toggle);
      }
      // Keeps the mouse messages coming when a drag leaves the window.
      if (!l->tracking) SetCapture(hwnd);
      l->tracking = true;
      if (msg == WM_LBUTTONDBLCLK && i >= 0) {
        if (HWND combo = ComboOfList(hwnd)) Notify(combo, CBN_DBLCLK);
        else if (Style(hwnd) & LBS_NOTIFY) Notify(hwnd, LBN_DBLCLK);
      }
      return 0;
    }
    case WM_MOUSEMOVE: {
      if (!l->tracking || (Multiple(hwnd) && !Extended(hwnd))) return 0;
      int i = ItemAt(hwnd, *l, PointOf(lParam));
      // An extended list passes Shift as held, so a drag selects from the anchor to the item under
      // the mouse; a single list just moves its selection. Moves within the caret item are
      // ignored.
      if (i >= 0 && i != l->caret) UserSelect(hwnd, *l, i, Extended(hwnd), false, false);
      return 0;
    }
    case WM_LBUTTONUP: {
      bool was = l->tracking;
      l->tracking = false;
      if (HWND combo = ComboOfList(hwnd)) {
        // A dropped list keeps the mouse until an item is chosen or it is left.
        if (was && Inside(ClientRect(hwnd), PointOf(lParam))) ComboListDone(combo, true);
        return 0;
      }
      if (GetCapture() == hwnd) ReleaseCapture();
      return 0;
    }
    case WM_KEYDOWN:
      if ((Style(hwnd) & LBS_WANTKEYBOARDINPUT) && !ComboOfList(hwnd)) {
        LRESULT r = SendMessage(Owner(hwnd), WM_VKEYTOITEM, wParam, MAKELPARAM(hwnd, WORD(l->caret)));
        // The owner's reply: -2 means it has dealt with the key, an index of 0 or more selects
        // that item, and another negative value such as -1 leaves the key to the list.
        if (int16_t(r) == -2) return 0;
        if (int16_t(r) >= 0) {
          UserSelect(hwnd, *l, int(int16_t(r)), false, false, false);
          return 0;
        }
      }
      if (Key(hwnd, *l, wParam)) return 0;
      break;
    case WM_CHAR: {
      if (!HasStrings(hwnd)) {
        LRESULT r = SendMessage(Owner(hwnd), WM_CHARTOITEM, wParam, MAKELPARAM(hwnd, WORD(l->caret)));
        if (int16_t(r) >= 0) UserSelect(hwnd, *l, int(int16_t(r)), false, false, false);
        return 0;
      }
      // The search starts behind the caret, so typing the same letter again steps through the
      // items that begin with it and wraps at the end.
      int i = Find(hwnd, *l, l->caret, std::string(1, char(wParam)), false);
      if (i >= 0) UserSelect(hwnd, *l, i, false, false, false);
      return 0;
    }
    case WM_VSCROLL:
      // The scroll code fills wParam and the thumb position is the low word of lParam, the 16-bit
      // layout of this message.
      Scroll(hwnd, *l, SB_VERT, int(wParam), int(int16_t(LOWORD(lParam))));
      return 0;
    case WM_HSCROLL:
      Scroll(hwnd, *l, SB_HORZ, int(wParam), int(int16_t(LOWORD(lParam))));
      return 0;
    case WM_MOUSEACTIVATE:
      if (ComboOfList(hwnd)) return 3;  // MA_NOACTIVATE: a dropped list leaves the dialog active
      break;
    case WM_ENABLE:
      // Owner-drawn items are told of the disabled state through ODS_DISABLED, so they must be
      // drawn again when it changes.
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
  }
  if (msg >= LB_ADDSTRING && msg <= LB_FINDSTRINGEXACT) return Message(hwnd, *l, msg, wParam, lParam);
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// The combo box measures its list's items in its own name (combo.cpp).
void MeasureComboList(HWND list, const CREATESTRUCT* cs) {
  // Does nothing for a window without a record. It sets only the height; the combo box has to
  // resize or repaint the list itself if that is needed.
  if (auto l = Lists().Get(list)) Measure(list, *l, cs);
}

}  // namespace win16::user::controls
