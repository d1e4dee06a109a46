// A dialog template's MENU statement: the dialog gets that menu bar above a
// client area of the template's size, and its commands reach the dialog.
#include <gtest/gtest.h>

#include "dialog_ids.h"
#include "tests_ids.h"
#include "win16test/driver.h"
#include "win16test/testing.h"

namespace {

thread_local int t_command = 0;

BOOL MenuProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
  if (msg == WM_COMMAND && wParam != IDOK && wParam != IDCANCEL) {
    t_command = int(wParam);
    EndDialog(dlg, 100);
    return TRUE;
  }
  if (msg == WM_COMMAND) EndDialog(dlg, int(wParam));
  return msg == WM_INITDIALOG || msg == WM_COMMAND;
}

TEST(DialogMenu, ATemplatesMenuBecomesTheDialogsMenuBar) {
  win16test::Session session;
  win16test::CallerWindow caller;
  RECT client{}, wanted{};
  int items = 0;
  bool chosen = false;
  win16test::ModalHookScope hook([&](const win16::ModalWindow& w) {
    if (w.kind != win16::kModalDialog) return 0;
    HMENU menu = GetMenu(w.hwnd);
    items = menu ? GetMenuItemCount(menu) : -1;
    GetClientRect(w.hwnd, &client);
    wanted = RECT{0, 0, 120, 40};
    MapDialogRect(w.hwnd, &wanted);
    chosen = win16test::ChooseMenuItem(w.hwnd, {"File", "New"});
    return 0;
  });
  int result = DialogBox(session.instance(), MAKEINTRESOURCE(IDD_WITH_MENU), caller.hwnd(), &MenuProc);
  EXPECT_EQ(items, 2);
  // The menu bar takes nothing of the template's 120 by 40 units.
  EXPECT_EQ(client.right, wanted.right);
  EXPECT_EQ(client.bottom, wanted.bottom);
  EXPECT_TRUE(chosen);
  EXPECT_EQ(result, 100);
  EXPECT_EQ(t_command, 57600);
}

}  // namespace
