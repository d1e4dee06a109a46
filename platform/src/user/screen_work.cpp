// The screen's work in the queue: no input path and no painting yet, so
// there is never input or paint to take. A display thread will hand its
// input to the window's task here (never calling a procedure itself), and
// WM_PAINT will come from the windows' update regions (window.h).
#include "user/screen_work.h"

namespace win16::user {

bool TakeInput(Queue&, MSG*, HWND, UINT, UINT, bool) { return false; }
bool TakePaint(Queue&, MSG*, HWND, UINT, UINT) { return false; }
bool InputWaiting(HTASK, const core::WorkFilter&) { return false; }
bool PaintWaiting(HTASK, const core::WorkFilter&) { return false; }

}  // namespace win16::user
