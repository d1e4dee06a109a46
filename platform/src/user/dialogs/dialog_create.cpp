// Dialogs from templates: the template is read with the layer's reader, its
// dialog units become pixels by the base units of its font (the system
// font's without DS_SETFONT), and the dialog is made in Windows' order: the
// window (hidden), each control in template order (an owner-drawn one
// sends WM_MEASUREITEM while it is created, so before WM_INITDIALOG), the
// font to each control, WM_SETFONT to the dialog, WM_INITDIALOG with the
// caller's parameter, the focus to the first tab stop when WM_INITDIALOG
// asks for it, and showing it. CreateDialog and its forms are here.
#include <algorithm>

#include "kernel/resource_forms.h"
#include "user/controls/controls.h"
#include "user/dialogs/dialog.h"

namespace win16::user::dialogs {
namespace {

HWND TopOwner(HWND owner) {
  while (owner && (GetWindowLong(owner, GWL_STYLE) & WS_CHILD)) owner = GetParent(owner);
  return owner;
}

HFONT MakeFont(const resources::DialogTemplate& t) {
  if (!(t.style & DS_SETFONT) || t.point_size == 0) return 0;
  int height = -int(t.point_size) * 96 / 72;
  return CreateFont(height, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, t.face.c_str());
}

void BaseUnits(HFONT font, int* x, int* y) {
  if (!font) {
    LONG units = GetDialogBaseUnits();
    *x = LOWORD(units);
    *y = HIWORD(units);
    return;
  }
  HDC hdc = GetDC(0);
  HGDIOBJ old = SelectObject(hdc, font);
  TEXTMETRIC tm{};
  GetTextMetrics(hdc, &tm);
  SelectObject(hdc, old);
  ReleaseDC(0, hdc);
  *x = std::max(1, tm.tmAveCharWidth);
  *y = std::max(1, tm.tmHeight);
}

}  // namespace

bool FindTemplate(HINSTANCE instance, LPCSTR name, std::span<const BYTE>* bytes, HGLOBAL* block) {
  HRSRC found = FindResource(instance, name, RT_DIALOG);
  if (!found) return false;
  HGLOBAL loaded = LoadResource(instance, found);
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data) return false;
  *bytes = std::span<const BYTE>(static_cast<const BYTE*>(data), SizeofResource(instance, found));
  *block = loaded;
  return true;
}

HWND CreateFromTemplate(HINSTANCE instance, std::span<const BYTE> bytes, HWND owner, DLGPROC proc, LPARAM param,
                        bool show_now) {
  auto t = resources::ParseDialogTemplate(bytes);
  if (!t) return 0;
  HFONT font = MakeFont(*t);
  int bx = 8, by = 16;
  BaseUnits(font, &bx, &by);
  auto px = [&](int v) { return v * bx / 4; };
  auto py = [&](int v) { return v * by / 8; };

  DWORD style = t->style & ~DWORD(WS_VISIBLE);
  DWORD ex_style = (style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0;
  // A template's MENU statement gives a pop-up dialog that menu bar.
  HMENU menu = 0;
  if (t->has_menu && !(style & WS_CHILD))
    menu = LoadMenu(instance, t->menu.empty() ? MAKEINTRESOURCE(t->menu_ordinal) : t->menu.c_str());
  RECT frame = controls::Rect(0, 0, px(t->cx), py(t->cy));
  AdjustWindowRectEx(&frame, style, menu != 0, ex_style);
  POINT at{int16_t(px(t->x) + frame.left), int16_t(py(t->y) + frame.top)};
  if (!(style & WS_CHILD) && owner && !(style & DS_ABSALIGN)) ClientToScreen(TopOwner(owner), &at);
  HWND parent = (style & WS_CHILD) ? owner : TopOwner(owner);
  const char* cls = t->class_name.empty() ? kDialogClass : t->class_name.c_str();
  ExpectDialog(proc);
  HWND dlg = CreateWindowEx(ex_style, cls, t->caption.c_str(), style, at.x, at.y, frame.right - frame.left,
                            frame.bottom - frame.top, parent, menu, instance, nullptr);
  ExpectDialog(nullptr);
  if (!dlg && menu) DestroyMenu(menu);
  auto d = dlg ? FindDialog(dlg) : nullptr;
  if (!d) {
    if (dlg) DestroyWindow(dlg);
    if (font) DeleteObject(font);
    return 0;
  }
  d->font = font;
  d->own_font = font != 0;
  d->base_x = bx;
  d->base_y = by;

  for (auto& item : t->items) {
    LPCSTR text = item.text_is_ordinal ? MAKEINTRESOURCE(item.text_ordinal) : item.text.c_str();
    void* data = item.creation_data.empty() ? nullptr : const_cast<BYTE*>(item.creation_data.data());
    HWND ctl = CreateWindowEx(WS_EX_NOPARENTNOTIFY, item.class_name.c_str(), text, item.style | WS_CHILD, px(item.x),
                              py(item.y), px(item.cx), py(item.cy), dlg, HMENU(item.id), instance, data);
    if (!IsWindow(dlg)) return 0;
    if (!ctl) {
      DestroyWindow(dlg);
      return 0;
    }
    if (font) SendMessage(ctl, WM_SETFONT, WPARAM(font), 0);
  }
  if (font) SendMessage(dlg, WM_SETFONT, WPARAM(font), 0);
  HWND first = GetNextDlgTabItem(dlg, 0, FALSE);
  LRESULT focus_default = SendMessage(dlg, WM_INITDIALOG, WPARAM(first), param);
  if (!IsWindow(dlg)) return 0;
  if (focus_default) {
    first = GetNextDlgTabItem(dlg, 0, FALSE);
    if (first) FocusControl(dlg, first);
  }
  if ((t->style & WS_VISIBLE) && show_now && !(GetWindowLong(dlg, GWL_STYLE) & WS_VISIBLE)) {
    ShowWindow(dlg, SW_SHOWNORMAL);
    UpdateWindow(dlg);
  }
  return dlg;
}

}  // namespace win16::user::dialogs

using namespace win16::user::dialogs;

HWND CreateDialogIndirectParam(HINSTANCE instance, const void* dialog_template, HWND owner, DLGPROC proc,
                               LPARAM param) {
  if (!dialog_template) return 0;
  // A template in memory: its size is what the reader finds in it; the
  // reader stops at the end of the last control.
  std::span<const BYTE> bytes(static_cast<const BYTE*>(dialog_template), 0xFFFF);
  return CreateFromTemplate(instance, bytes, owner, proc, param, true);
}

HWND CreateDialogIndirect(HINSTANCE instance, const void* dialog_template, HWND owner, DLGPROC proc) {
  return CreateDialogIndirectParam(instance, dialog_template, owner, proc, 0);
}

HWND CreateDialogParam(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
  std::span<const BYTE> bytes;
  HGLOBAL block = 0;
  if (!FindTemplate(instance, name, &bytes, &block)) return 0;
  HWND dlg = CreateFromTemplate(instance, bytes, owner, proc, param, true);
  FreeResource(block);
  return dlg;
}

HWND CreateDialog(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc) {
  return CreateDialogParam(instance, name, owner, proc, 0);
}
