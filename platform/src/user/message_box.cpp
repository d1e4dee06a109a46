// Message boxes. A test's modal hook answers them; without a hook (and
// without a display) the box writes its caption and text to standard error
// and returns its default button.
#include <cstdio>
#include <mutex>
#include <vector>

#include "core/core.h"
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

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  (void)owner;
  std::vector<int> buttons = win16::Buttons(type);
  size_t def = (type & MB_DEFBUTTON3) ? 2 : (type & MB_DEFBUTTON2) ? 1 : 0;
  int fallback = buttons[def < buttons.size() ? def : 0];
  win16::ModalWindow window{caption ? caption : "Error", text ? text : "", type, 0};
  int answer = 0;
  if (win16::CallModalHook(window, &answer) && answer != 0) return answer;
  fprintf(stderr, "[%s] %s\n", window.caption, window.text);
  return fallback;
}

void MessageBeep(UINT) {}
