// Message boxes. A box is a real window drawn as a Windows 3.1 dialog (its
// icon, its text broken into lines, its buttons) with a modal loop: the
// owner is disabled while it runs and enabled again as it was, and the
// task's other windows go on getting their messages. A test's modal hook
// sees the box when it opens and may answer at once or send input; with no
// display and no input waiting (no hook, or a hook that left the box alone)
// the box writes its caption and text to standard error and returns its
// default button, as a session without a screen has no one to answer it.
#include <cstdio>
#include <mutex>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/core.h"
#include "display/display.h"
#include "user/controls/controls.h"
#include "user/screen_internal.h"
#include "windows.h"
#include "win/user.h"

namespace win16 {
namespace {

struct HookState {
  std::mutex lock;
  ModalHook hook = nullptr;
  void* context = nullptr;
};

HookState& Hook() {
  static HookState state;
  return state;
}

std::vector<int> Buttons(UINT type) {
  switch (type & 0x0F) {
    case MB_OKCANCEL:
      return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
      return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
      return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
      return {IDYES, IDNO};
    case MB_RETRYCANCEL:
      return {IDRETRY, IDCANCEL};
    default:
      return {IDOK};
  }
}

// A hook and its context belong to the session that set them: a later
// session in the same process starts without one.
void ForgetHook() {
  HookState& h = Hook();
  std::lock_guard<std::mutex> guard(h.lock);
  h.hook = nullptr;
  h.context = nullptr;
}
const bool kHookEndsWithSession = (core::AddSessionHooks(nullptr, &ForgetHook), true);

}  // namespace

void SetModalHook(ModalHook hook, void* context) {
  HookState& h = Hook();
  std::lock_guard<std::mutex> guard(h.lock);
  h.hook = hook;
  h.context = context;
}

ModalHook GetModalHook(void** context) {
  HookState& h = Hook();
  std::lock_guard<std::mutex> guard(h.lock);
  if (context) *context = h.context;
  return h.hook;
}

// The hook and its context, for the dialog code as well.
bool CallModalHook(const ModalWindow& window, int* answer) {
  ModalHook hook;
  void* context;
  {
    HookState& h = Hook();
    std::lock_guard<std::mutex> guard(h.lock);
    hook = h.hook;
    context = h.context;
  }
  if (!hook) return false;
  *answer = hook(window, context);
  return true;
}

}  // namespace win16

namespace win16::user {
namespace {

constexpr int kButtonW = 80, kButtonH = 28, kGap = 8, kMargin = 16, kIcon = 32;

struct Box {
  std::vector<int> buttons;
  std::vector<RECT> rects;
  int focus = 0;  // index of the button Enter presses
  int pressed = -1;
  int result = 0;
  std::string text;
  RECT text_rect{};
  HICON icon = 0;
};

std::map<HWND, Box*>& Boxes() {
  static std::map<HWND, Box*> boxes;
  return boxes;
}

const char* Label(int id) {
  switch (id) {
    case IDOK:
      return "OK";
    case IDCANCEL:
      return "Cancel";
    case IDABORT:
      return "&Abort";
    case IDRETRY:
      return "&Retry";
    case IDIGNORE:
      return "&Ignore";
    case IDYES:
      return "&Yes";
    case IDNO:
      return "&No";
  }
  return "";
}

using controls::FillSolid;
using controls::Rect;

void DrawButton(HDC hdc, const RECT& r, const char* label, bool is_default, bool pressed) {
  controls::DrawPush(hdc, r, is_default, pressed);
  RECT t = pressed ? RectOffset(r, 1, 1) : r;
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
  DrawText(hdc, label, -1, &t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void Finish(Box& box, int id) {
  if (!box.result) box.result = id;
}

int Has(const Box& box, int id) {
  for (size_t i = 0; i < box.buttons.size(); ++i)
    if (box.buttons[i] == id) return int(i);
  return -1;
}

// Esc and the close box: Cancel when there is one, OK when it stands alone.
void Escape(Box& box) {
  if (Has(box, IDCANCEL) >= 0)
    Finish(box, IDCANCEL);
  else if (box.buttons.size() == 1)
    Finish(box, box.buttons[0]);
}

LRESULT BoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto it = Boxes().find(hwnd);
  Box* box = it == Boxes().end() ? nullptr : it->second;
  if (!box) return DefWindowProc(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      if (hdc) {
        HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
        if (box->icon) DrawIcon(hdc, kMargin, kMargin, box->icon);
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
        RECT t = box->text_rect;
        DrawText(hdc, box->text.c_str(), int(box->text.size()), &t, DT_WORDBREAK | DT_NOPREFIX);
        for (size_t i = 0; i < box->buttons.size(); ++i)
          DrawButton(hdc, box->rects[i], Label(box->buttons[i]), int(i) == box->focus, int(i) == box->pressed);
        SelectObject(hdc, old);
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: {
      POINT p{int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam))};
      int at = -1;
      for (size_t i = 0; i < box->rects.size(); ++i)
        if (RectContains(box->rects[i], p)) at = int(i);
      if (msg == WM_LBUTTONDOWN) {
        box->pressed = at;
        if (at >= 0) {
          box->focus = at;
          SetCapture(hwnd);
        }
      } else {
        if (GetCapture() == hwnd) ReleaseCapture();
        if (at >= 0 && at == box->pressed) Finish(*box, box->buttons[size_t(at)]);
        box->pressed = -1;
      }
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    }
    case WM_KEYDOWN: {
      int n = int(box->buttons.size());
      if (wParam == VK_RETURN || wParam == VK_SPACE) Finish(*box, box->buttons[size_t(box->focus)]);
      if (wParam == VK_ESCAPE) Escape(*box);
      if (wParam == VK_TAB || wParam == VK_RIGHT || wParam == VK_DOWN) box->focus = (box->focus + 1) % n;
      if (wParam == VK_LEFT || wParam == VK_UP) box->focus = (box->focus + n - 1) % n;
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    }
    case WM_CHAR: {
      char c = char(toupper(int(BYTE(wParam))));
      for (int id : box->buttons) {
        const char* l = strchr(Label(id), '&');
        if (l && toupper((unsigned char)l[1]) == c) Finish(*box, id);
      }
      return 0;
    }
    case WM_CLOSE:
      Escape(*box);
      return 0;
    case WM_ERASEBKGND: {
      RECT r;
      GetClientRect(hwnd, &r);
      FillSolid(HDC(wParam), r, GetSysColor(COLOR_WINDOW));
      return 1;
    }
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

HICON IconOf(UINT type) {
  switch (type & 0xF0) {
    case MB_ICONHAND:
      return LoadIcon(0, IDI_HAND);
    case MB_ICONQUESTION:
      return LoadIcon(0, IDI_QUESTION);
    case MB_ICONEXCLAMATION:
      return LoadIcon(0, IDI_EXCLAMATION);
    case MB_ICONASTERISK:
      return LoadIcon(0, IDI_ASTERISK);
  }
  return 0;
}

// Builds the box window, shows it and runs its loop; the button pressed, or
// 0 when the box was left to its default (headless, nobody to answer).
int RunBox(HWND owner, const std::string& text, const std::string& caption, UINT type,
           const std::vector<int>& buttons, int def) {
  WNDCLASS wc{};
  wc.style = CS_GLOBALCLASS | CS_SAVEBITS;
  wc.lpfnWndProc = &BoxProc;
  wc.lpszClassName = "#32770";
  RegisterClass(&wc);  // once a session; again is refused harmlessly

  Box box;
  box.buttons = buttons;
  box.focus = def;
  box.text = text;
  box.icon = IconOf(type);
  // The text is broken to at most 5/8 of the screen's width.
  RECT screen = ScreenRect();
  int max_text = screen.right * 5 / 8;
  RECT measure = Rect(0, 0, max_text, 0);
  HDC hdc = GetDC(0);
  HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
  DrawText(hdc, text.c_str(), int(text.size()), &measure, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(hdc, old);
  ReleaseDC(0, hdc);
  int text_w = std::max<int>(measure.right - measure.left, 8);
  int text_h = std::max<int>(measure.bottom - measure.top, 16);
  int text_left = kMargin + (box.icon ? kIcon + kMargin : 0);
  int body_h = std::max(text_h, box.icon ? kIcon : 0);
  int buttons_w = int(buttons.size()) * kButtonW + int(buttons.size() - 1) * kGap;
  int client_w = std::max(text_left + text_w + kMargin, buttons_w + 2 * kMargin);
  int client_h = kMargin + body_h + kMargin + kButtonH + kMargin;
  box.text_rect = Rect(text_left, kMargin + (body_h - text_h) / 2, text_left + text_w, kMargin + (body_h - text_h) / 2 + text_h);
  int bx = (client_w - buttons_w) / 2, by = kMargin + body_h + kMargin;
  for (size_t i = 0; i < buttons.size(); ++i) {
    box.rects.push_back(Rect(bx, by, bx + kButtonW, by + kButtonH));
    bx += kButtonW + kGap;
  }
  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  RECT frame = Rect(0, 0, client_w, client_h);
  AdjustWindowRectEx(&frame, style, FALSE, WS_EX_DLGMODALFRAME);
  int w = frame.right - frame.left, h = frame.bottom - frame.top;
  RECT around = owner && IsWindow(owner) && IsWindowVisible(owner) ? WindowScreenRect(owner) : screen;
  int x = std::clamp((around.left + around.right - w) / 2, 0, std::max(0, screen.right - w));
  int y = std::clamp((around.top + around.bottom - h) / 2, 0, std::max(0, screen.bottom - h));

  HWND top_owner = owner && IsWindow(owner) ? TopLevelOf(owner) : 0;
  HWND hwnd = CreateWindowEx(WS_EX_DLGMODALFRAME, "#32770", caption.c_str(), style, x, y, w, h, top_owner, 0, 0,
                             nullptr);
  if (!hwnd) return 0;
  Boxes()[hwnd] = &box;
  bool owner_was_enabled = top_owner && IsWindowEnabled(top_owner);
  if (owner_was_enabled) EnableWindow(top_owner, FALSE);
  ShowWindow(hwnd, SW_SHOW);
  SetFocus(hwnd);
  UpdateWindow(hwnd);

  int answer = 0;
  ModalWindow window{caption.c_str(), text.c_str(), type, hwnd, kModalMessageBox};
  bool hooked = CallModalHook(window, &answer);
  if (answer) Finish(box, answer);
  bool someone = display::DisplayActive() || InputPending();
  if (!box.result && !someone) {
    (void)hooked;
  } else {
    while (!box.result && IsWindow(hwnd)) {
      MSG msg;
      if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        if (!display::DisplayActive() && !InputPending()) break;  // the input ran out: nobody is left to answer
        WaitMessage();
        continue;
      }
      if (msg.message == WM_QUIT) {
        PostQuitMessage(int(int16_t(msg.wParam)));
        break;
      }
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  int result = box.result;
  if (owner_was_enabled && IsWindow(top_owner)) EnableWindow(top_owner, TRUE);
  Boxes().erase(hwnd);
  if (IsWindow(hwnd)) DestroyWindow(hwnd);
  if (top_owner && IsWindow(top_owner) && owner_was_enabled) SetActiveWindow(top_owner);
  return result;
}

}  // namespace

bool MessageBoxButtonRect(HWND box_window, int id, RECT* screen) {
  auto it = Boxes().find(box_window);
  if (it == Boxes().end() || !screen) return false;
  int at = Has(*it->second, id);
  if (at < 0) return false;
  RECT c = ClientScreenRect(box_window);
  *screen = RectOffset(it->second->rects[size_t(at)], c.left, c.top);
  return true;
}

}  // namespace win16::user

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  std::vector<int> buttons = win16::Buttons(type);
  size_t def = (type & MB_DEFBUTTON3) ? 2 : (type & MB_DEFBUTTON2) ? 1 : 0;
  if (def >= buttons.size()) def = 0;
  int fallback = buttons[def];
  std::string caption_text = caption ? caption : "Error";
  std::string body = text ? text : "";
  if (win16::core::CurrentTask()) {
    int answer = win16::user::RunBox(owner, body, caption_text, type, buttons, int(def));
    if (answer) return answer;
  } else {
    win16::ModalWindow window{caption_text.c_str(), body.c_str(), type, 0, win16::kModalMessageBox};
    int answer = 0;
    if (win16::CallModalHook(window, &answer) && answer != 0) return answer;
  }
  fprintf(stderr, "[%s] %s\n", caption_text.c_str(), body.c_str());
  return fallback;
}

void MessageBeep(UINT) {}
