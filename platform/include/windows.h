// The Windows 3.1 interface of the layer: include this, as a Windows program would.
#pragma once

#include "win/types.h"
#include "win/kernel.h"
#include "win/user.h"
#include "win/styles.h"
#include "win/resources.h"
#include "win/gdi.h"
#include "win/controls.h"
#include "win/wnet.h"
#include "win/shellapi.h"
#include "win/ctl3d.h"
#include "win/winhelp.h"
#include "win/mdi.h"
#include "win/commdlg.h"
#include "win/print.h"
