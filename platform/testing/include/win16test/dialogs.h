// Test support that answers dialogs as a user would: every action is the
// mouse or keyboard input a person makes (queued in the system's input
// queue), then the task's messages are handled, through the dialog's own
// IsDialogMessage, until the input is used up. Works from a modal hook
// (the dialog's loop has not started yet) and on modeless dialogs alike.
#pragma once

#include <string>

#include "windows.h"

namespace win16test {

// The control with this id, 0 when the dialog has none.
HWND FindControl(HWND dialog, int id);
// Handles the task's messages for the dialog until the queued input is used up.
void Settle(HWND dialog);
// A left click at a point of a window's client area (its centre by default).
void Click(HWND dialog, HWND window);
void ClickAt(HWND dialog, HWND window, POINT client);
void DoubleClickAt(HWND dialog, HWND window, POINT client);
// A key pressed and released, with Shift, Ctrl or Alt held.
enum Modifier { kNone = 0, kShift = 1, kControl = 2, kAlt = 4 };
void Key(HWND dialog, BYTE vk, int modifiers = kNone);
// Types text into whatever has the focus (US keyboard).
void Type(HWND dialog, const std::string& text);
// Clicks the control, selects its text with Home and Shift+End, types text.
void SetText(HWND dialog, int id, const std::string& text);
// Clicks a check box or radio button until it shows the check wanted.
void Check(HWND dialog, int id, bool checked);
// Clicks an item of a list box, or drops a combo box and clicks its item.
void SelectItem(HWND dialog, int id, int index);
// Clicks a push button.
void Press(HWND dialog, int id);
// What a control shows (its window text, up to 259 characters).
std::string ItemText(HWND dialog, int id);

}  // namespace win16test
