// Calling a window message's handler from its map entry: wParam and lParam
// unpacked as Windows 3.1 packs them, the handler's result turned into the
// message's result.
#include "afx/afxcmd.h"
#include "afx/afxgeom.h"

namespace {

// Null comes back for handle 0 and when no lookup was passed, so a handler that takes a CWnd* has
// to expect null.
CWnd* WindowOf(AFX_WNDFROMHANDLE pfnFromHandle, HWND hWnd) {
  return pfnFromHandle && hWnd ? pfnFromHandle(hWnd) : nullptr;
}

}  // namespace

// The id is wParam; the control's handle is the low word of lParam and its notification code the
// high word. An lParam of 0x03001A2C means control 0x1A2C with code 0x0300.
BOOL AfxDispatchCommand(CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam) {
  if (!pTarget) return FALSE;
  UINT nID = wParam;
  HWND hWndCtrl = LOWORD(lParam);
  // With no control in the low word the command came from a menu or an accelerator. An accelerator
  // puts 1 in the high word, which must not pass for a notification code.
  int nCode = hWndCtrl ? HIWORD(lParam) : static_cast<int>(CN_COMMAND);
  return pTarget->OnCmdMsg(nID, nCode, nullptr, nullptr);
}

// The entry's nSig picks the member of the handler to call, so each case must unpack exactly what
// that signature takes. FALSE means nothing was called and *pResult is untouched, which leaves the
// message to its default processing.
BOOL AfxDispatchWindowMessage(CCmdTarget* pTarget, UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT* pResult,
                              AFX_WNDFROMHANDLE pfnFromHandle) {
  // Commands are found by id and code, which this lookup passes as 0, so they go through
  // AfxDispatchCommand instead.
  if (!pTarget || nMessage == WM_COMMAND) return FALSE;
  const AFX_MSGMAP_ENTRY* e = AfxFindMessageEntry(pTarget->GetMessageMap(), nMessage, 0, 0);
  if (!e) return FALSE;
  const AfxHandler& h = e->pfn;
  // Handlers that return nothing leave the message's result at 0, except where a case sets it.
  LRESULT r = 0;
  switch (e->nSig) {
    case AfxSig_vv:
      (pTarget->*h.vv)();
      break;
    case AfxSig_bv:
      r = (pTarget->*h.bv)();
      break;
    case AfxSig_lwl:
      r = (pTarget->*h.lwl)(wParam, lParam);
      break;
    case AfxSig_is:
      r = (pTarget->*h.is)(reinterpret_cast<LPCREATESTRUCT>(lParam));
      break;
    case AfxSig_vwii:
      (pTarget->*h.vwii)(wParam, LOWORD(lParam), HIWORD(lParam));
      break;
    // The casts to short keep the sign: a word of 0xFFF6 reaches the handler as -10, not 65526.
    case AfxSig_vii:
      (pTarget->*h.vii)(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      break;
    case AfxSig_vw:
      (pTarget->*h.vw)(wParam);
      break;
    case AfxSig_vwp:
      (pTarget->*h.vwp)(wParam, CPoint(static_cast<DWORD>(lParam)));
      break;
    case AfxSig_bWww:
      r = (pTarget->*h.bWww)(WindowOf(pfnFromHandle, wParam), LOWORD(lParam), HIWORD(lParam));
      break;
    case AfxSig_vwWb:
      (pTarget->*h.vwWb)(wParam, WindowOf(pfnFromHandle, LOWORD(lParam)), HIWORD(lParam) != 0);
      break;
    case AfxSig_vW:
      (pTarget->*h.vW)(WindowOf(pfnFromHandle, wParam));
      break;
    case AfxSig_vh:
      (pTarget->*h.vh)(wParam);
      break;
    case AfxSig_viDRAW:
      (pTarget->*h.viDRAW)(static_cast<int>(wParam), reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
      // The handler returns nothing, but the sender is told that the message was processed.
      r = TRUE;
      break;
    case AfxSig_viMEAS:
      (pTarget->*h.viMEAS)(static_cast<int>(wParam), reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
      r = TRUE;
      break;
    default:
      return FALSE;
  }
  if (pResult) *pResult = r;
  return TRUE;
}
