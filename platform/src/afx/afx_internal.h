// The framework's state of one task (one program instance), kept
// thread_local: every task runs on a thread of its own.
#pragma once

#include <list>
#include <map>
#include <utility>

#include "afx/afxapp.h"

class CWnd;
class CDocTemplate;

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
  HBRUSH dlgBrush = 0;  // the dialogs' background brush of those colours
  COLORREF dlgBrushColor = 0;
  // The windows: permanent objects by handle, the object whose window
  // CreateEx is making (attached at its first message), class names made.
  std::map<HWND, CWnd*> windows;
  CWnd* pWndInit = nullptr;
  std::list<CString> classNames;
  // The wait cursor: how many BeginWaitCursor calls are open, and the
  // cursor the first one replaced.
  int nWaitCursorCount = 0;
  HCURSOR hcurWaitCursorRestore = 0;
  // Help mode (ID_CONTEXT_HELP): the next command shows its help topic.
  BOOL bHelpMode = FALSE;
  // Document templates the application added, in order.
  std::list<CDocTemplate*> templates;

  AfxTaskState() = default;
  AfxTaskState(const AfxTaskState&) = delete;
  AfxTaskState& operator=(const AfxTaskState&) = delete;
  ~AfxTaskState() { DeleteTempObjects(); }
  void DeleteTempObjects();
};

AfxTaskState& AfxGetTaskState();

// The framework's own text for one of its string ids, or null.
const char* AfxBuiltinString(UINT nID);

// The child of hWndParent with this id, or 0.
HWND AfxGetDlgItem(HWND hWndParent, int nID);
// The application's templates, with their documents, are freed.
void AfxDeleteDocTemplates();
// The object of a window, attaching the one being created at its first
// message; null when it has none.
CWnd* AfxAttachOnFirstMessage(HWND hWnd);
// One message to the object's WindowProc, as the current message for
// Default(); WM_NCDESTROY then detaches it and runs PostNcDestroy.
LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// WM_DRAWITEM or WM_MEASUREITEM of a parent to its list or combo box's
// object; FALSE when the control has none.
BOOL AfxReflectOwnerDraw(HWND hWndParent, UINT message, LPARAM lParam);
// WM_CTLCOLOR of a dialog or form: the colours of SetDialogBkColor for the
// dialog, its statics and buttons; FALSE when they do not apply.
BOOL AfxDialogCtlColor(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
