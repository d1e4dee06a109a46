// Painting: BeginPaint and EndPaint, UpdateWindow, the window and client
// DCs (through GDI's window DC, clipped to the visible region), and
// DefWindowProc's erasing and frame drawing. BeginPaint takes the update
// region away (so the queue stops making WM_PAINT), draws the frame first
// when it is owed, hides the caret while the window paints, clips the DC to
// the update region and sends WM_ERASEBKGND when the region asked for it.
// A window that does not clip its children owes them a paint afterwards for
// whatever of them it paints over.
#include <algorithm>

#include "gdi/dc.h"
#include "user/screen_internal.h"
#include "windows.h"

namespace win16::user {

namespace {

POINT OriginOf(HWND hwnd, bool client) {
  RECT r = client ? ClientScreenRect(hwnd) : WindowScreenRect(hwnd);
  return POINT{r.left, r.top};
}

bool OwnsDC(const Window& w) { return w.cls && (w.cls->wc.style & (CS_OWNDC | CS_CLASSDC)); }

}  // namespace

HDC MakeWindowDC(HWND hwnd, bool client, const Region* clip) {
  auto w = FindWindowRecord(hwnd);
  if (!w) return 0;
  Region visible = VisibleRegion(hwnd, client);
  if (clip) visible = RegionIntersectRegion(visible, *clip);
  POINT origin = OriginOf(hwnd, client);
  if (client && OwnsDC(*w)) {
    if (w->screen.own_dc && gdi::IsDC(w->screen.own_dc)) {
      gdi::SetDCClip(w->screen.own_dc, origin, visible);
      return w->screen.own_dc;
    }
    w->screen.own_dc = gdi::CreateWindowDC(hwnd, origin, visible, true);
    return w->screen.own_dc;
  }
  return gdi::CreateWindowDC(hwnd, origin, visible, false);
}

void ForgetWindowDCs(HWND hwnd) {
  auto w = FindWindowRecord(hwnd);
  if (!w || !w->screen.own_dc) return;
  DeleteDC(w->screen.own_dc);
  w->screen.own_dc = 0;
}

void PaintDesktop(const Region& area) {
  if (area.empty()) return;
  HWND desktop = DesktopWindow();
  HDC hdc = gdi::CreateWindowDC(desktop, POINT{0, 0}, area, false);
  if (!hdc) return;
  HBRUSH brush = GetSysColorBrush(COLOR_BACKGROUND);
  for (const RECT& r : area) FillRect(hdc, &r, brush);
  DeleteDC(hdc);
}

// Fills the client area with the class brush (a COLOR_x + 1 value stands for
// that system colour). False when the class has none.
bool EraseWithClassBrush(HWND hwnd, HDC hdc) {
  auto w = FindWindowRecord(hwnd);
  if (!w || !w->cls || !w->cls->wc.hbrBackground) return false;
  HBRUSH brush = w->cls->wc.hbrBackground;
  if (brush <= COLOR_BTNHIGHLIGHT + 1) brush = GetSysColorBrush(brush - 1);
  RECT r;
  GetClientRect(hwnd, &r);
  FillRect(hdc, &r, brush);
  return true;
}

void PaintIconic(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  auto w = FindWindowRecord(hwnd);
  if (hdc && w && w->cls && w->cls->wc.hIcon) DrawIcon(hdc, 0, 0, w->cls->wc.hIcon);
  EndPaint(hwnd, &ps);
}

// Paints the windows under hwnd that need it, parents first.
void UpdateTree(HWND hwnd, HTASK task) {
  auto w = FindWindowRecord(hwnd);
  if (!w || !ShownOnScreen(hwnd)) return;
  if (NeedsPaint(*w) && w->task == task) {
    bool icon = (w->style & WS_MINIMIZE) && w->cls && w->cls->wc.hIcon;
    SendMessage(hwnd, icon ? WM_PAINTICON : WM_PAINT, 0, 0);
  }
  for (HWND child : ZOrder(hwnd)) UpdateTree(child, task);
}

}  // namespace win16::user

using namespace win16::user;

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
  auto w = FindWindowRecord(hwnd);
  if (!w || !ps) return 0;
  *ps = PAINTSTRUCT{};
  HideCaret(hwnd);
  if (w->screen.frame) {
    w->screen.frame = false;
    SendMessage(hwnd, WM_NCPAINT, 1, 0);
  }
  Region update;
  update.swap(w->update);
  bool erase = w->erase;
  w->erase = false;
  w->screen.internal_paint = false;
  InvalidatePaintedOver(hwnd, update, erase);
  RECT cs = ClientScreenRect(hwnd);
  Region clip = RegionOffset(update, cs.left, cs.top);
  HDC hdc = MakeWindowDC(hwnd, true, &clip);
  ps->hdc = hdc;
  ps->rcPaint = RegionBounds(update);
  ps->fErase = FALSE;
  if (erase && hdc) ps->fErase = SendMessage(hwnd, WM_ERASEBKGND, WPARAM(hdc), 0) ? FALSE : TRUE;
  return hdc;
}

void EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
  if (ps && ps->hdc) ReleaseDC(hwnd, ps->hdc);
  ShowCaret(hwnd);
}

void UpdateWindow(HWND hwnd) {
  if (!IsWindow(hwnd)) return;
  UpdateTree(hwnd, WindowTask(hwnd));
}

HDC GetDC(HWND hwnd) {
  if (!hwnd) hwnd = DesktopWindow();
  return MakeWindowDC(hwnd, true, nullptr);
}

HDC GetWindowDC(HWND hwnd) {
  if (!hwnd) hwnd = DesktopWindow();
  return MakeWindowDC(hwnd, false, nullptr);
}

int ReleaseDC(HWND hwnd, HDC hdc) {
  if (!hdc || !win16::gdi::IsDC(hdc)) return 0;
  auto w = FindWindowRecord(hwnd ? hwnd : win16::gdi::DCWindow(hdc));
  if (w && w->screen.own_dc == hdc) return 1;
  DeleteDC(hdc);
  return 1;
}

BOOL LockWindowUpdate(HWND) { return TRUE; }
