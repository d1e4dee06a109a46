// The application framework, as programs include it: run-time classes,
// CString, collections, files and archives, exceptions, command targets
// with message maps and command UI, geometry, the application object,
// windows and drawing objects, frames, views, documents and templates,
// dialogs with data exchange, the standard controls, control bars,
// splitters and form views.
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
#include "afx/afxwnd.h"
#include "afx/afxgdi.h"
#include "afx/afxframe.h"
#include "afx/afxview.h"
#include "afx/afxdoc.h"
#include "afx/afxmdi.h"
#include "afx/afxdlg.h"
#include "afx/afxdlgs.h"
#include "afx/afxctl.h"
#include "afx/afxext.h"
