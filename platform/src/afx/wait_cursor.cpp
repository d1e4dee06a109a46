// The task's wait cursor: nested BeginWaitCursor and EndWaitCursor calls
// counted, the cursor of before brought back by the last End.
#include "afx/afxcmd.h"
#include "afx_internal.h"

namespace {

void DoWaitCursor(int nCode) {
  AfxTaskState& state = AfxGetTaskState();
  HCURSOR wait = ::LoadCursor(0, IDC_WAIT);
  if (nCode > 0) {
    HCURSOR previous = ::SetCursor(wait);
    if (state.nWaitCursorCount++ == 0) state.hcurWaitCursorRestore = previous;
    return;
  }
  if (nCode < 0) {
    // An End without its Begin changes nothing.
    if (state.nWaitCursorCount == 0) return;
    if (--state.nWaitCursorCount == 0) {
      HCURSOR restore = state.hcurWaitCursorRestore;
      ::SetCursor(restore && restore != wait ? restore : ::LoadCursor(0, IDC_ARROW));
      state.hcurWaitCursorRestore = 0;
    }
    return;
  }
  if (state.nWaitCursorCount > 0) ::SetCursor(wait);
}

}  // namespace

void CCmdTarget::BeginWaitCursor() { DoWaitCursor(1); }
void CCmdTarget::EndWaitCursor() { DoWaitCursor(-1); }
void CCmdTarget::RestoreWaitCursor() { DoWaitCursor(0); }
