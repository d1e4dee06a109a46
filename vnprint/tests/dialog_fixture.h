// VNPRINT's dialogs driven as a user drives them: a menu item chosen, the
// dialog it opens handed to the test's actions (which end it with OK or
// Cancel), message boxes recorded and answered as the fixture answers them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "vnprint_fixture.h"
#include "win16test/dialogs.h"

namespace vnprinttest {

class DialogTest : public VnprintTest {
 protected:
  // True when the dialog of this caption opened (and act ran on it, then
  // it closed). The dialog is driven from outside, as a user drives it.
  bool WithDialog(const std::vector<std::string>& menu, const std::string& caption,
                  const std::function<void(HWND)>& act) {
    EXPECT_TRUE(win16test::ChooseMenuItem(frame_, menu));
    HWND dialog = 0;
    // The command runs once the menu has closed; its dialog opens then.
    if (!win16test::PumpUntil([&] { return (dialog = win16test::FindWindowBy({"", caption, -1, 0})) != 0; }, 15000))
      return false;
    act(dialog);
    EXPECT_TRUE(win16test::PumpUntil([&] { return !IsWindow(dialog); }, 15000)) << caption << " closed";
    return true;
  }
  static std::string Text(HWND dialog, int id) {
    char text[512] = "";
    GetWindowText(GetDlgItem(dialog, id), text, sizeof text);
    return text;
  }
  static bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) != 0; }
  static bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != 0; }
  static std::vector<std::string> ComboItems(HWND combo) {
    std::vector<std::string> items;
    int count = int(SendMessage(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      char text[256] = "";
      if (SendMessage(combo, CB_GETLBTEXTLEN, WPARAM(i), 0) < int(sizeof text))
        SendMessage(combo, CB_GETLBTEXT, WPARAM(i), LPARAM(text));
      items.emplace_back(text);
    }
    return items;
  }
  static std::vector<std::string> ListItems(HWND list) {
    std::vector<std::string> items;
    int count = int(SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      char text[300] = "";
      if (SendMessage(list, LB_GETTEXTLEN, WPARAM(i), 0) < int(sizeof text))
        SendMessage(list, LB_GETTEXT, WPARAM(i), LPARAM(text));
      items.emplace_back(text);
    }
    return items;
  }
};

}  // namespace vnprinttest
