// Command targets and message maps. A map is a static table of entries
// (message, notification code, id range, handler signature, handler),
// chained to the map of the base class named in BEGIN_MESSAGE_MAP (which
// need not be the direct base). OnCmdMsg looks commands, update-UI
// requests and control notifications up in the map chain; a frame routes
// by overriding it to ask its active view (which asks its document), then
// its own map, then the application. CCmdUI carries one update-UI request
// to the handler and back to a menu item, tool bar button or pane.
#pragma once

#include "afx/afxobj.h"

class CCmdTarget;
class CCmdUI;
class CWnd;
class CPoint;
struct DRAWITEMSTRUCT;
struct MEASUREITEMSTRUCT;

typedef void (CCmdTarget::*AFX_PMSG)();

// Handler signatures: AfxDispatchWindowMessage unpacks wParam and lParam
// for each, OnCmdMsg calls the command forms.
enum AfxSig : UINT {
  AfxSig_end = 0,
  AfxSig_vv,      // void ()                      commands, notifications, WM_CLOSE, WM_DESTROY, WM_PAINT
  AfxSig_bv,      // BOOL ()                      WM_QUERYENDSESSION
  AfxSig_cmdui,   // void (CCmdUI*)               ON_UPDATE_COMMAND_UI
  AfxSig_lwl,     // LRESULT (WPARAM, LPARAM)     ON_MESSAGE
  AfxSig_is,      // int (LPCREATESTRUCT)         WM_CREATE
  AfxSig_vwii,    // void (UINT, int, int)        WM_SIZE
  AfxSig_vii,     // void (int, int)              WM_MOVE
  AfxSig_vw,      // void (UINT)                  WM_TIMER
  AfxSig_vwp,     // void (UINT, CPoint)          mouse messages
  AfxSig_bWww,    // BOOL (CWnd*, UINT, UINT)     WM_SETCURSOR
  AfxSig_vwWb,    // void (UINT, CWnd*, BOOL)     WM_ACTIVATE
  AfxSig_vW,      // void (CWnd*)                 WM_SETFOCUS
  AfxSig_vh,      // void (HANDLE)                WM_DROPFILES (HDROP)
  AfxSig_viDRAW,  // void (int, DRAWITEMSTRUCT*)      WM_DRAWITEM
  AfxSig_viMEAS,  // void (int, MEASUREITEMSTRUCT*)   WM_MEASUREITEM
};

// nCode of command entries: a command, or an update-UI request whose
// pExtra is the CCmdUI. Control notifications use their own codes.
#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI ((UINT)-1)

// The handler, as the member of its signature (nSig names which).
union AfxHandler {
  void (CCmdTarget::*vv)();
  BOOL (CCmdTarget::*bv)();
  void (CCmdTarget::*cmdui)(CCmdUI*);
  LRESULT (CCmdTarget::*lwl)(WPARAM, LPARAM);
  int (CCmdTarget::*is)(LPCREATESTRUCT);
  void (CCmdTarget::*vwii)(UINT, int, int);
  void (CCmdTarget::*vii)(int, int);
  void (CCmdTarget::*vw)(UINT);
  void (CCmdTarget::*vwp)(UINT, CPoint);
  BOOL (CCmdTarget::*bWww)(CWnd*, UINT, UINT);
  void (CCmdTarget::*vwWb)(UINT, CWnd*, BOOL);
  void (CCmdTarget::*vW)(CWnd*);
  void (CCmdTarget::*vh)(HANDLE);
  void (CCmdTarget::*viDRAW)(int, DRAWITEMSTRUCT*);
  void (CCmdTarget::*viMEAS)(int, MEASUREITEMSTRUCT*);
};

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;  // WM_COMMAND for commands and notifications
  UINT nCode;     // CN_ code or notification code; 0 for window messages
  UINT nID;       // first id of the range
  UINT nLastID;   // last id of the range
  UINT nSig;      // AfxSig
  AfxHandler pfn;
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();  // null for CCmdTarget's own
  const AFX_MSGMAP_ENTRY* lpEntries;
};

// Filled by OnCmdMsg instead of calling, when asked who would handle a command.
struct AFX_CMDHANDLERINFO {
  CCmdTarget* pTarget;
  AFX_PMSG pmf;
};

class CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)
 public:
  CCmdTarget() = default;
  // A command (CN_COMMAND), update-UI request (CN_UPDATE_COMMAND_UI, pExtra
  // the CCmdUI) or control notification for id nID: TRUE when a handler of
  // this target took it. With pHandlerInfo the handler is reported, not run.
  virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

  static const AFX_MSGMAP* GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;

  // The task's wait cursor, counted: the first Begin shows the hourglass,
  // the End that matches it brings back the cursor it replaced; Restore
  // shows the hourglass again while a Begin is open (after a message box).
  void BeginWaitCursor();
  void EndWaitCursor();
  void RestoreWaitCursor();
};

// The first entry for a message (and, for WM_COMMAND, a code and id) in the
// map chain of pMap, or null.
const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP* pMap, UINT nMessage, UINT nCode, UINT nID);

// WM_COMMAND as Windows 3.1 packs it (wParam the id, lParam the control's
// handle and the notification code) to the target's OnCmdMsg: a command
// when no control sent it, else the control's notification.
BOOL AfxDispatchCommand(CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam);

// A window message to the handler of the target's map, its wParam and
// lParam unpacked as the handler's signature wants them (Windows 3.1
// packing). pfnFromHandle gives the object of a window handle (the window
// classes' FromHandle). TRUE and the message's result when a handler took
// it; commands go to AfxDispatchCommand.
typedef CWnd* (*AFX_WNDFROMHANDLE)(HWND hWnd);
BOOL AfxDispatchWindowMessage(CCmdTarget* pTarget, UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT* pResult,
                              AFX_WNDFROMHANDLE pfnFromHandle);

class CCmdUI {
 public:
  CCmdUI() = default;
  virtual ~CCmdUI() = default;

  virtual void Enable(BOOL bOn = TRUE);
  virtual void SetCheck(int nCheck = 1);  // 0 off, 1 on, 2 indeterminate
  virtual void SetRadio(BOOL bOn = TRUE);
  virtual void SetText(LPCSTR lpszText);
  void ContinueRouting() { m_bContinueRouting = TRUE; }

  // Asks pTarget's routing for the update handler of m_nID. When none takes
  // it and bDisableIfNoHndler is set, the item is enabled exactly when some
  // target has a command handler for it. TRUE when an update handler ran.
  BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

  UINT m_nID = 0;
  UINT m_nIndex = 0;      // item or button index
  UINT m_nIndexMax = 0;   // items in the menu or buttons in the bar
  HMENU m_hMenu = 0;      // the menu whose item this is, when it is one
  CWnd* m_pOther = nullptr;  // the bar or control, when it is one
  BOOL m_bEnableChanged = FALSE;
  BOOL m_bContinueRouting = FALSE;
};

// ---- Building maps ------------------------------------------------------------
#define DECLARE_MESSAGE_MAP()                   \
 protected:                                     \
  static const AFX_MSGMAP* GetThisMessageMap(); \
  const AFX_MSGMAP* GetMessageMap() const override;

// The handler in the union member of its signature, checked against it.
#define AFX_MSG_HANDLER(sig, ret, args, memberFxn) \
  AfxHandler {                                     \
    .sig = static_cast<ret(CCmdTarget::*) args>(static_cast<ret(ThisClass::*) args>(&ThisClass::memberFxn)) \
  }

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                             \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return theClass::GetThisMessageMap(); } \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                                          \
    typedef theClass ThisClass;                                                              \
    typedef baseClass TheBaseClass;                                                          \
    static const AFX_MSGMAP_ENTRY entries[] = {
#define END_MESSAGE_MAP()                                               \
  { 0, 0, 0, 0, AfxSig_end, AfxHandler{} }                                   \
  }                                                                     \
  ;                                                                     \
  static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &entries[0]}; \
  return &messageMap;                                                   \
  }

#define ON_COMMAND(id, memberFxn) \
  {WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(id), AfxSig_vv, AFX_MSG_HANDLER(vv, void, (), memberFxn)},
#define ON_UPDATE_COMMAND_UI(id, memberFxn) \
  {WM_COMMAND, CN_UPDATE_COMMAND_UI, (UINT)(id), (UINT)(id), AfxSig_cmdui, AFX_MSG_HANDLER(cmdui, void, (CCmdUI*), memberFxn)},
#define ON_CONTROL(wNotifyCode, id, memberFxn) \
  {WM_COMMAND, (UINT)(wNotifyCode), (UINT)(id), (UINT)(id), AfxSig_vv, AFX_MSG_HANDLER(vv, void, (), memberFxn)},
#define ON_MESSAGE(message, memberFxn) \
  {(UINT)(message), 0, 0, 0, AfxSig_lwl, AFX_MSG_HANDLER(lwl, LRESULT, (WPARAM, LPARAM), memberFxn)},

// Control notifications (the codes come with the controls of the layer).
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_LBN_KILLFOCUS(id, memberFxn) ON_CONTROL(LBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_DBLCLK(id, memberFxn) ON_CONTROL(CBN_DBLCLK, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)

// Window messages: the handler names and signatures are fixed per message.
#define AFX_WM_ENTRY(message, sig, ret, args, memberFxn) \
  {(UINT)(message), 0, 0, 0, AfxSig_##sig, AFX_MSG_HANDLER(sig, ret, args, memberFxn)},
#define ON_WM_CREATE() AFX_WM_ENTRY(WM_CREATE, is, int, (LPCREATESTRUCT), OnCreate)
#define ON_WM_DESTROY() AFX_WM_ENTRY(WM_DESTROY, vv, void, (), OnDestroy)
#define ON_WM_CLOSE() AFX_WM_ENTRY(WM_CLOSE, vv, void, (), OnClose)
#define ON_WM_PAINT() AFX_WM_ENTRY(WM_PAINT, vv, void, (), OnPaint)
#define ON_WM_SYSCOLORCHANGE() AFX_WM_ENTRY(WM_SYSCOLORCHANGE, vv, void, (), OnSysColorChange)
#define ON_WM_QUERYENDSESSION() AFX_WM_ENTRY(WM_QUERYENDSESSION, bv, BOOL, (), OnQueryEndSession)
#define ON_WM_SIZE() AFX_WM_ENTRY(WM_SIZE, vwii, void, (UINT, int, int), OnSize)
#define ON_WM_MOVE() AFX_WM_ENTRY(WM_MOVE, vii, void, (int, int), OnMove)
#define ON_WM_TIMER() AFX_WM_ENTRY(WM_TIMER, vw, void, (UINT), OnTimer)
#define ON_WM_SETCURSOR() AFX_WM_ENTRY(WM_SETCURSOR, bWww, BOOL, (CWnd*, UINT, UINT), OnSetCursor)
#define ON_WM_ACTIVATE() AFX_WM_ENTRY(WM_ACTIVATE, vwWb, void, (UINT, CWnd*, BOOL), OnActivate)
#define ON_WM_SETFOCUS() AFX_WM_ENTRY(WM_SETFOCUS, vW, void, (CWnd*), OnSetFocus)
#define ON_WM_DROPFILES() AFX_WM_ENTRY(WM_DROPFILES, vh, void, (HANDLE), OnDropFiles)
#define ON_WM_DRAWITEM() AFX_WM_ENTRY(WM_DRAWITEM, viDRAW, void, (int, DRAWITEMSTRUCT*), OnDrawItem)
#define ON_WM_MEASUREITEM() \
  AFX_WM_ENTRY(WM_MEASUREITEM, viMEAS, void, (int, MEASUREITEMSTRUCT*), OnMeasureItem)
#define ON_WM_LBUTTONDOWN() AFX_WM_ENTRY(WM_LBUTTONDOWN, vwp, void, (UINT, CPoint), OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_WM_ENTRY(WM_LBUTTONUP, vwp, void, (UINT, CPoint), OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_WM_ENTRY(WM_LBUTTONDBLCLK, vwp, void, (UINT, CPoint), OnLButtonDblClk)
#define ON_WM_MOUSEMOVE() AFX_WM_ENTRY(WM_MOUSEMOVE, vwp, void, (UINT, CPoint), OnMouseMove)
