// The standard control classes join every session: a part of the session's
// subsystem table just above USER registers BUTTON, EDIT, STATIC, LISTBOX,
// COMBOBOX, COMBOLBOX (a combo box's dropped list) and SCROLLBAR as global
// classes when the session starts (USER forgets all classes at its end).
#include "core/subsystems.h"
#include "user/controls/controls.h"

namespace win16::user::controls {
namespace {

void Register(const char* name, WNDPROC proc, UINT style, LPCSTR cursor) {
  WNDCLASS wc{};
  wc.style = style | CS_GLOBALCLASS;
  wc.lpfnWndProc = proc;
  wc.hCursor = LoadCursor(0, cursor);
  wc.lpszClassName = name;
  RegisterClass(&wc);
}

void SessionStart() {
  Register("BUTTON", &ButtonProc, CS_DBLCLKS | CS_PARENTDC, IDC_ARROW);
  Register("EDIT", &EditProc, CS_DBLCLKS, IDC_IBEAM);
  Register("STATIC", &StaticProc, CS_PARENTDC, IDC_ARROW);
  Register("LISTBOX", &ListBoxProc, CS_DBLCLKS, IDC_ARROW);
  Register("COMBOLBOX", &ListBoxProc, CS_DBLCLKS | CS_SAVEBITS, IDC_ARROW);
  Register("COMBOBOX", &ComboBoxProc, CS_DBLCLKS | CS_PARENTDC, IDC_ARROW);
  Register("SCROLLBAR", &ScrollBarProc, CS_DBLCLKS | CS_PARENTDC, IDC_ARROW);
}

const core::Subsystem kControls = [] {
  core::Subsystem part{"CONTROLS", core::kRankUser + 1};
  part.session_start = &SessionStart;
  return part;
}();
const bool kJoined = (core::JoinSession(&kControls), true);

}  // namespace
}  // namespace win16::user::controls
