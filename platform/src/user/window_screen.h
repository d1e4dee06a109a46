// What the screen keeps of each window beside the client area and update
// region of its record: the paint flags, the menu bar, the normal place of a
// minimized or maximized window, the frame's scroll bars.
#pragma once

#include <vector>

#include "win/user.h"

namespace win16::user {

struct ScrollBarState {
  int min = 0, max = 100, pos = 0;
  bool shown = false;
};

struct WindowScreen {
  bool frame = false;          // WM_NCPAINT owed
  bool internal_paint = false; // RDW_INTERNALPAINT: one WM_PAINT even with nothing invalid
  bool redraw_off = false;     // WM_SETREDRAW FALSE
  HMENU menu = 0;              // menu bar of a top-level window
  HMENU system_menu = 0;
  RECT normal{};               // restored place, parent co-ordinates
  bool normal_set = false;
  POINT min_pos{-1, -1};
  POINT max_pos{-1, -1};
  bool restore_to_maximized = false;
  bool active_frame = false;   // caption drawn active
  ScrollBarState vscroll, hscroll;
  HDC own_dc = 0;              // CS_OWNDC
};

}  // namespace win16::user
