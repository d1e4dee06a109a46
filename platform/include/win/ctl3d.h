// CTL3D: the three-dimensional look of dialogs. The layer draws the plain
// Windows 3.1 look; the calls succeed and change nothing.
#pragma once

#include "win/types.h"

BOOL Ctl3dRegister(HINSTANCE instance);
BOOL Ctl3dUnregister(HINSTANCE instance);
BOOL Ctl3dAutoSubclass(HINSTANCE instance);
BOOL Ctl3dColorChange();
BOOL Ctl3dSubclassDlg(HWND dialog, WORD types);
BOOL Ctl3dEnabled();
