// CCmdTarget: looking commands, update-UI requests, notifications and
// window messages up in the chain of message maps, and calling the handler.
#include "afx/afxcmd.h"

// Finds the handler for a message by walking message maps from the most derived class to its
// bases, then calls it for commands and update-UI requests. GetMessageMap gives the start of the
// chain, AfxFindMessageEntry searches it, and OnCmdMsg acts on the entry found. The map of
// CCmdTarget itself has no base and ends the walk.
IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

namespace {

const AFX_MSGMAP_ENTRY kCmdTargetEntries[] = {{0, 0, 0, 0, AfxSig_end, AfxHandler{}}};
const AFX_MSGMAP kCmdTargetMap = {nullptr, &kCmdTargetEntries[0]};

bool Matches(const AFX_MSGMAP_ENTRY& e, UINT nMessage, UINT nCode, UINT nID) {
  if (e.nMessage != nMessage || e.nCode != nCode) return false;
  // The id range counts for WM_COMMAND alone; other messages match on message and code.
  if (nMessage != WM_COMMAND) return true;
  return e.nID <= nID && nID <= e.nLastID;
}

}  // namespace

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() { return &kCmdTargetMap; }

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP* pMap, UINT nMessage, UINT nCode, UINT nID) {
  for (; pMap; pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
    // The first match wins, so a derived class's entry hides its base's; each table must end with
    // AfxSig_end.
    for (const AFX_MSGMAP_ENTRY* e = pMap->lpEntries; e->nSig != AfxSig_end; ++e) {
      if (Matches(*e, nMessage, nCode, nID)) return e;
    }
  }
  return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  const UINT code = static_cast<UINT>(nCode);
  const AFX_MSGMAP_ENTRY* e = AfxFindMessageEntry(GetMessageMap(), WM_COMMAND, code, nID);
  if (!e) return FALSE;
  // A caller passing pHandlerInfo only asks whether a handler exists, as CCmdUI::DoUpdate does;
  // nothing is run.
  if (pHandlerInfo) {
    pHandlerInfo->pTarget = this;
    pHandlerInfo->pmf = e->nSig == AfxSig_vv ? e->pfn.vv : nullptr;
    return TRUE;
  }
  switch (e->nSig) {
    case AfxSig_vv:
      (this->*e->pfn.vv)();
      return TRUE;
    case AfxSig_cmdui: {
      CCmdUI* pCmdUI = static_cast<CCmdUI*>(pExtra);
      if (!pCmdUI) return FALSE;
      // A handler that calls ContinueRouting passes the request on.
      pCmdUI->m_bContinueRouting = FALSE;
      (this->*e->pfn.cmdui)(pCmdUI);
      return !pCmdUI->m_bContinueRouting;
    }
    default:
      return FALSE;
  }
}
