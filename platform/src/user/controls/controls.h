// The standard controls as their files see each other: the window
// procedures registered at session start (register.cpp), the per-window
// state tables, and the helpers they share (common.cpp): notifying the
// parent, asking it for colours with WM_CTLCOLOR, fonts and drawing.
// A change a program makes with a message never notifies; only what a
// user does with the mouse or the keyboard does.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "windows.h"

namespace win16::user::controls {

LRESULT ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT ListBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT ComboBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT ScrollBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Each control keeps its state by window handle; a session's end forgets
// them all (handles come again in the next session).
template <typename T>
struct StateTable {
  std::map<HWND, std::shared_ptr<T>> states;
  std::shared_ptr<T> Get(HWND hwnd) const {
    auto it = states.find(hwnd);
    return it == states.end() ? nullptr : it->second;
  }
  std::shared_ptr<T> Make(HWND hwnd) { return states[hwnd] = std::make_shared<T>(); }
  void Drop(HWND hwnd) { states.erase(hwnd); }
};
// Registers a function that forgets a table at the session's end.
bool ForgetAtSessionEnd(void (*forget)());

// WM_COMMAND to the parent (or the combo box a part belongs to) with the
// control's id and the code.
void Notify(HWND control, int code);
// The window that receives a control's notices and owner-draw messages.
HWND NotifyTarget(HWND control);
// WM_CTLCOLOR to the parent: the brush to fill with, the DC's colours set;
// the system's window colours when the parent leaves it to DefWindowProc.
HBRUSH ControlColors(HWND control, HDC hdc, int type);
// The default answer to WM_CTLCOLOR (DefDlgProc's too).
HBRUSH DefaultControlColors(HDC hdc, int type);
HFONT FontOrSystem(HFONT font);
int FontHeight(HFONT font);
int TextWidth(HDC hdc, const std::string& text);
// The face and frame of a push button (a default one framed twice), raised
// or pushed in; message boxes draw their buttons with it too.
void DrawPush(HDC hdc, const RECT& r, bool is_default, bool pushed);
void FillSolid(HDC hdc, const RECT& r, COLORREF color);
RECT Rect(int left, int top, int right, int bottom);
RECT ClientRect(HWND hwnd);
bool Inside(const RECT& r, POINT p);
POINT PointOf(LPARAM lParam);
WORD ControlId(HWND hwnd);
DWORD StyleOf(HWND hwnd);
std::string WindowTextOf(HWND hwnd);
// The character after a single '&' in a control's text, upper-cased; 0 for none.
char MnemonicOf(const std::string& text);
// Case-blind comparison as lstrcmpi makes it, and a case-blind prefix test.
int CompareText(const std::string& a, const std::string& b);
bool HasPrefix(const std::string& text, const std::string& prefix);

// The parts of a combo box: its list box and edit send what they notify to
// the combo box, which speaks for them to its parent.
void AttachListToCombo(HWND list, HWND combo);
void AttachEditToCombo(HWND edit, HWND combo);
HWND ComboOfList(HWND list);
HWND ComboOfEdit(HWND edit);
// A click on a button as the user makes it (the dialog manager presses
// buttons for Enter, arrows and mnemonics through it).
void ClickButton(HWND hwnd);

// Called by the list box of a combo box when the user chose an item
// (ok) or left the list (!ok) while it was dropped.
void ComboListDone(HWND combo, bool ok);
// Measures a combo box's list once it is linked (listbox.cpp).
void MeasureComboList(HWND list, const CREATESTRUCT* cs);
// Called by a combo box's list when the user's choice changed the selection.
void ComboSelectionChanged(HWND combo);

}  // namespace win16::user::controls
