// The application framework, as programs include it: run-time classes,
// CString, collections, files and archives, exceptions, command targets
// with message maps and command UI, geometry, and the application object.
#pragma once

#include "windows.h"

#include "afx/afxobj.h"
#include "afx/afxstr.h"
#include "afx/afxexcept.h"
#include "afx/afxcoll.h"
#include "afx/afxfile.h"
#include "afx/afxarch.h"
#include "afx/afxcmd.h"
#include "afx/afxgeom.h"
#include "afx/afxres.h"
#include "afx/afxapp.h"
