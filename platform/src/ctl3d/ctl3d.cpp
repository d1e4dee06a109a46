// CTL3D's calls: they succeed and leave the controls as they are.
#include "win/ctl3d.h"

BOOL Ctl3dRegister(HINSTANCE) { return TRUE; }
BOOL Ctl3dUnregister(HINSTANCE) { return TRUE; }
BOOL Ctl3dAutoSubclass(HINSTANCE) { return TRUE; }
BOOL Ctl3dColorChange() { return TRUE; }
BOOL Ctl3dSubclassDlg(HWND, WORD) { return TRUE; }
BOOL Ctl3dEnabled() { return TRUE; }
