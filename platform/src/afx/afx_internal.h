// The framework's state of one task (one program instance), kept
// thread_local: every task runs on a thread of its own.
#pragma once

#include <map>
#include <utility>

#include "afx/afxapp.h"

struct AfxTempEntry {
  CObject* pObject;
  AFX_DETACHPROC pfnDetach;
};

struct AfxTaskState {
  CWinApp* pApp = nullptr;
  HINSTANCE hInstance = 0;
  HINSTANCE hResource = 0;
  AFX_IDLEUPDATEPROC pfnIdleUpdate = nullptr;
  std::map<std::pair<UINT, HANDLE>, AfxTempEntry> tempObjects;
  COLORREF dlgBkColor = 0;
  COLORREF dlgTextColor = 0;
  BOOL dlgColorsSet = FALSE;

  AfxTaskState() = default;
  AfxTaskState(const AfxTaskState&) = delete;
  AfxTaskState& operator=(const AfxTaskState&) = delete;
  ~AfxTaskState() { DeleteTempObjects(); }
  void DeleteTempObjects();
};

AfxTaskState& AfxGetTaskState();

// The framework's own text for one of its string ids, or null.
const char* AfxBuiltinString(UINT nID);
