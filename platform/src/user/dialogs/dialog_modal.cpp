// Modal dialogs: the owner's top-level window is disabled while the dialog
// runs and enabled again only when it was enabled before (so nested
// dialogs give each owner back as it was); the dialog's loop dispatches the
// task's other windows too, passes its keys through IsDialogMessage, tells
// the owner with WM_ENTERIDLE when it has nothing to do, and ends once the
// message that called EndDialog has returned. A test's modal hook sees each
// dialog as it opens; a non-zero answer presses that button. With no
// display, no input queued and no hook, nobody can answer: the dialog is
// cancelled (IDCANCEL pressed, as Esc would) and its caption written to
// standard error.
#include <cstdio>

#include "display/display.h"
#include "user/controls/controls.h"
#include "user/dialogs/dialog.h"
#include "user/screen_internal.h"

namespace win16::user::dialogs {
namespace {

constexpr WPARAM kMsgfDialogBox = 0;

HWND TopOwner(HWND owner) {
  while (owner && (GetWindowLong(owner, GWL_STYLE) & WS_CHILD)) owner = GetParent(owner);
  return owner;
}

int Run(HINSTANCE instance, std::span<const BYTE> bytes, HWND owner, DLGPROC proc, LPARAM param) {
  HWND top = owner && IsWindow(owner) ? TopOwner(owner) : 0;
  bool owner_was_enabled = top && IsWindowEnabled(top);
  if (owner_was_enabled) EnableWindow(top, FALSE);
  HWND dlg = CreateFromTemplate(instance, bytes, top, proc, param, false);
  if (!dlg) {
    if (owner_was_enabled && IsWindow(top)) EnableWindow(top, TRUE);
    return -1;
  }
  auto d = FindDialog(dlg);
  if (!d->ended) {
    ShowWindow(dlg, SW_SHOWNORMAL);
    UpdateWindow(dlg);
  }
  std::string caption = controls::WindowTextOf(dlg);
  if (!d->ended) {
    ModalWindow window{caption.c_str(), "", 0, dlg, kModalDialog};
    int answer = 0;
    bool hooked = CallModalHook(window, &answer);
    if (answer && IsWindow(dlg) && !d->ended) PressButton(dlg, answer);
    if (!hooked && !display::DisplayActive() && !InputPending() && IsWindow(dlg) && !d->ended) {
      fprintf(stderr, "[%s] dialog cancelled: nobody to answer it\n", caption.c_str());
      PressButton(dlg, IDCANCEL);
      if (IsWindow(dlg) && !d->ended) EndDialog(dlg, IDCANCEL);
    }
  }
  bool idle_told = false;
  while (!d->ended && IsWindow(dlg)) {
    MSG msg;
    if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      if (!idle_told && top && !(GetWindowLong(dlg, GWL_STYLE) & DS_NOIDLEMSG)) {
        idle_told = true;
        SendMessage(top, WM_ENTERIDLE, kMsgfDialogBox, LPARAM(dlg));
        continue;
      }
      WaitMessage();
      idle_told = false;
      continue;
    }
    idle_told = false;
    if (msg.message == WM_QUIT) {
      PostQuitMessage(int(int16_t(msg.wParam)));
      break;
    }
    if (!IsDialogMessage(dlg, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  int result = d->ended ? d->result : -1;
  if (owner_was_enabled && IsWindow(top)) EnableWindow(top, TRUE);
  if (IsWindow(dlg)) DestroyWindow(dlg);
  if (owner_was_enabled && IsWindow(top)) SetActiveWindow(top);
  return result;
}

}  // namespace
}  // namespace win16::user::dialogs

using namespace win16::user::dialogs;

int DialogBoxParam(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
  std::span<const BYTE> bytes;
  HGLOBAL block = 0;
  if (!FindTemplate(instance, name, &bytes, &block)) return -1;
  std::vector<BYTE> copy(bytes.begin(), bytes.end());
  FreeResource(block);
  return Run(instance, copy, owner, proc, param);
}

int DialogBox(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc) {
  return DialogBoxParam(instance, name, owner, proc, 0);
}

int DialogBoxIndirectParam(HINSTANCE instance, HGLOBAL dialog_template, HWND owner, DLGPROC proc, LPARAM param) {
  const void* data = dialog_template ? GlobalLock(dialog_template) : nullptr;
  if (!data) return -1;
  std::vector<BYTE> copy(static_cast<const BYTE*>(data), static_cast<const BYTE*>(data) + GlobalSize(dialog_template));
  GlobalUnlock(dialog_template);
  return Run(instance, copy, owner, proc, param);
}

int DialogBoxIndirect(HINSTANCE instance, HGLOBAL dialog_template, HWND owner, DLGPROC proc) {
  return DialogBoxIndirectParam(instance, dialog_template, owner, proc, 0);
}

BOOL EndDialog(HWND dialog, int result) {
  auto d = FindDialog(dialog);
  if (!d) return FALSE;
  d->ended = true;
  d->result = result;
  return TRUE;
}
