// CLprsDoc: the program's document, which holds nothing: the printers and
// jobs are the engine's.
#pragma once

#include "afx/afxwin.h"

class CLprsDoc : public CDocument {
  DECLARE_DYNCREATE(CLprsDoc)
};
