// The per-task state, the application and resource handles, and the
// temporary objects freed at idle time.
#include <vector>

#include "afx_internal.h"

// Holds the framework's shared state in one thread_local object, created on a thread's first call,
// so values set on one thread are not seen on another. The other functions reach the application,
// handles, colours and idle hook through it. It also owns the temporary objects, keyed by kind and
// handle, until they are replaced or DeleteTempObjects frees them.
AfxTaskState& AfxGetTaskState() {
  thread_local AfxTaskState state;
  return state;
}

CWinApp* AfxGetApp() { return AfxGetTaskState().pApp; }

LPCSTR AfxGetAppName() {
  CWinApp* app = AfxGetApp();
  return app && app->m_pszAppName ? app->m_pszAppName : "";
}

HINSTANCE AfxGetInstanceHandle() { return AfxGetTaskState().hInstance; }

HINSTANCE AfxGetResourceHandle() {
  AfxTaskState& state = AfxGetTaskState();
  // Setting a null resource handle therefore brings back the instance handle.
  return state.hResource ? state.hResource : state.hInstance;
}

void AfxSetResourceHandle(HINSTANCE hResource) { AfxGetTaskState().hResource = hResource; }

CObject* AfxFindTempObject(UINT nKind, HANDLE h) {
  auto& temps = AfxGetTaskState().tempObjects;
  auto it = temps.find({nKind, h});
  return it == temps.end() ? nullptr : it->second.pObject;
}

void AfxAddTempObject(UINT nKind, HANDLE h, CObject* pObject, AFX_DETACHPROC pfnDetach) {
  if (!pObject) return;
  auto& temps = AfxGetTaskState().tempObjects;
  // insert leaves an existing entry alone, so adding the same object again keeps its first detach
  // procedure.
  auto [it, added] = temps.insert({{nKind, h}, AfxTempEntry{pObject, pfnDetach}});
  if (!added && it->second.pObject != pObject) {
    // A second object for the same handle replaces the first, which is freed.
    AfxTempEntry old = it->second;
    // The new entry goes in before the old object is freed, so a lookup made during that
    // destructor finds the new one.
    it->second = AfxTempEntry{pObject, pfnDetach};
    if (old.pfnDetach) old.pfnDetach(old.pObject);
    delete old.pObject;
  }
}

// Freed from a copy: a destructor may make or look up temporaries itself.
void AfxTaskState::DeleteTempObjects() {
  std::vector<AfxTempEntry> doomed;
  doomed.reserve(tempObjects.size());
  for (auto& [key, entry] : tempObjects) doomed.push_back(entry);
  tempObjects.clear();
  for (AfxTempEntry& entry : doomed) {
    // Detaching comes first, while the object still exists.
    if (entry.pfnDetach) entry.pfnDetach(entry.pObject);
    delete entry.pObject;
  }
}

void AfxDeleteTempObjects() { AfxGetTaskState().DeleteTempObjects(); }

void AfxSetIdleUpdateProc(AFX_IDLEUPDATEPROC pfn) { AfxGetTaskState().pfnIdleUpdate = pfn; }

void AfxRunIdleUpdate() {
  AfxTaskState& state = AfxGetTaskState();
  if (state.pfnIdleUpdate && state.pApp) state.pfnIdleUpdate(state.pApp);
}

void CWinApp::SetDialogBkColor(COLORREF clrCtlBk, COLORREF clrCtlText) {
  AfxTaskState& state = AfxGetTaskState();
  state.dlgBkColor = clrCtlBk;
  state.dlgTextColor = clrCtlText;
  // A separate flag is needed because a colour value of 0 is black, a valid choice.
  state.dlgColorsSet = TRUE;
}

BOOL AfxGetDialogColors(COLORREF* pclrCtlBk, COLORREF* pclrCtlText) {
  const AfxTaskState& state = AfxGetTaskState();
  // Without colours set, the caller's variables stay untouched. Either pointer may be null if that
  // colour is not wanted.
  if (!state.dlgColorsSet) return FALSE;
  if (pclrCtlBk) *pclrCtlBk = state.dlgBkColor;
  if (pclrCtlText) *pclrCtlText = state.dlgTextColor;
  return TRUE;
}
