// The task's handle map: the permanent object of each window, the
// temporaries made for windows without one, and the creation hook that
// attaches a new window to its object at its first message.
#include "afx_internal.h"
#include "afx/afxwnd.h"

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

namespace {

// The kind under which FromHandle both files and looks up its temporaries; the two calls must use
// the same value.
constexpr UINT kTempWnd = 1;

// Lets go of the handle without touching the window: with m_hWnd at 0 the destructor has nothing
// to destroy.
void DetachTempWnd(CObject* p) { static_cast<CWnd*>(p)->m_hWnd = 0; }

}  // namespace

// Uses find rather than the map's index operator, so that asking about an unknown window does not
// add an entry for it.
CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
  if (!hWnd) return nullptr;
  auto& map = AfxGetTaskState().windows;
  auto it = map.find(hWnd);
  return it == map.end() ? nullptr : it->second;
}

// The permanent object comes first, then a temporary made earlier for the same handle, and only
// then a new one. Null is returned only for handle 0.
CWnd* CWnd::FromHandle(HWND hWnd) {
  if (!hWnd) return nullptr;
  if (CWnd* p = FromHandlePermanent(hWnd)) return p;
  if (CObject* t = AfxFindTempObject(kTempWnd, hWnd)) return static_cast<CWnd*>(t);
  CWnd* p = new CWnd;
  // The handle is set directly and not through Attach. In the permanent map a temporary would make
  // SubclassWindow refuse the window, and its destructor would destroy a window it does not own.
  p->m_hWnd = hWnd;
  AfxAddTempObject(kTempWnd, hWnd, p, DetachTempWnd);
  return p;
}

// Fails for handle 0 and for an object that already has a window. It does not look for another
// object under the same handle but replaces that entry, so SubclassWindow checks for one first.
BOOL CWnd::Attach(HWND hWndNew) {
  if (!hWndNew || m_hWnd) return FALSE;
  m_hWnd = hWndNew;
  AfxGetTaskState().windows[hWndNew] = this;
  return TRUE;
}

HWND CWnd::Detach() {
  HWND h = m_hWnd;
  if (h) {
    auto& map = AfxGetTaskState().windows;
    auto it = map.find(h);
    // The entry goes only if it is this object's own, so that detaching a temporary does not cut
    // the permanent object off from its window.
    if (it != map.end() && it->second == this) map.erase(it);
  }
  m_hWnd = 0;
  return h;
}

// The object is attached before the procedure is changed, so the first message to reach AfxWndProc
// already finds it. Fails for a window that already has a permanent object.
BOOL CWnd::SubclassWindow(HWND hWnd) {
  if (!::IsWindow(hWnd) || FromHandlePermanent(hWnd) || !Attach(hWnd)) return FALSE;
  LONG old = ::SetWindowLong(hWnd, GWL_WNDPROC, &CWnd::AfxWndProc);
  // A previous procedure of 0 means that the change failed, so the attachment is undone and the
  // object is free for another window.
  if (!old) {
    Detach();
    return FALSE;
  }
  // Kept for DefWindowProc, which hands it the messages this object does not handle, and for
  // UnsubclassWindow, which puts it back.
  m_lpfnSuper = old;
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
  if (!pParent) return FALSE;
  HWND h = AfxGetDlgItem(pParent->m_hWnd, static_cast<int>(nID));
  return h && SubclassWindow(h);
}

// The window lives on and its handle is returned. One that was not subclassed keeps AfxWndProc,
// which passes its messages to the system's default once the object is detached.
HWND CWnd::UnsubclassWindow() {
  if (!m_hWnd) return 0;
  if (m_lpfnSuper) ::SetWindowLong(m_hWnd, GWL_WNDPROC, m_lpfnSuper);
  m_lpfnSuper = 0;
  return Detach();
}

// Only the window's permanent object destroys it; a temporary merely refers to it. By now the
// derived parts of the object are gone, so messages sent by DestroyWindow reach CWnd's own
// handlers and not a derived class's.
CWnd::~CWnd() {
  if (m_hWnd && FromHandlePermanent(m_hWnd) == this) {
    HWND h = m_hWnd;
    ::DestroyWindow(h);
    // The window may outlive the call (another task's); the map must not.
    Detach();
  }
}

// The message being handled by a window of the task, for Default().
struct AfxCurrentMessage {
  HWND hWnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

namespace {
// Points into the stack frame of the running AfxCallWndProc and is null when no message is being
// handled.
thread_local AfxCurrentMessage* t_current = nullptr;
}

LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  AfxCurrentMessage current{hWnd, message, wParam, lParam};
  // A handler may send another message, which comes through here again. Restoring the outer record
  // afterwards lets a later Default() in that handler still resend its own message.
  AfxCurrentMessage* saved = t_current;
  t_current = &current;
  LRESULT r = pWnd->WindowProc(message, wParam, lParam);
  t_current = saved;
  if (message == WM_NCDESTROY) {
    // The window is gone: its object lets go of it, and the main window's
    // end ends the message loop.
    pWnd->Detach();
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == pWnd) {
      app->m_pMainWnd = nullptr;
      ::PostQuitMessage(0);
    }
    // Must stay the last use of pWnd, because an override may delete the object. That is also why
    // Detach and the main window check come first.
    pWnd->PostNcDestroy();
  }
  return r;
}

CWnd* AfxAttachOnFirstMessage(HWND hWnd) {
  AfxTaskState& state = AfxGetTaskState();
  CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
  if (!pWnd && state.pWndInit) {
    // The creation hook: the first message of a window being created by
    // CreateEx or a dialog call (WM_GETMINMAXINFO or WM_NCCREATE) attaches
    // its object.
    pWnd = state.pWndInit;
    // Cleared at once, so that a window created while this message is handled does not get the
    // same object. CreateEx also reads the cleared pointer as proof that the hook ran.
    state.pWndInit = nullptr;
    pWnd->Attach(hWnd);
  }
  return pWnd;
}

LRESULT CWnd::AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* pWnd = AfxAttachOnFirstMessage(hWnd);
  if (!pWnd) return ::DefWindowProc(hWnd, message, wParam, lParam);
  return AfxCallWndProc(pWnd, hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
  // Outside a message, or when the message being handled belongs to another window, there is
  // nothing to resend and the result is 0.
  if (!t_current || t_current->hWnd != m_hWnd) return 0;
  return DefWindowProc(t_current->message, t_current->wParam, t_current->lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_lpfnSuper) return ::CallWindowProc(m_lpfnSuper, m_hWnd, message, wParam, lParam);
  return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

// Called once the object has let go of its window, and by CreateEx when PreCreateWindow refuses.
// An override may delete the object here.
void CWnd::PostNcDestroy() {}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

// ---- Window classes -------------------------------------------------------------
const char AFX_WND_CLASS[] = "AfxWnd";
const char AFX_WNDFRAMEORVIEW_CLASS[] = "AfxFrameOrView";

namespace {

// Can be called repeatedly: a class that already exists counts as success, both before the
// registration and after one that fails.
BOOL RegisterFrameworkClass(LPCSTR name, UINT style, HCURSOR cursor, HBRUSH brush, HICON icon) {
  HINSTANCE h = AfxGetInstanceHandle();
  WNDCLASS wc{};
  if (::GetClassInfo(h, name, &wc)) return TRUE;
  wc.style = style;
  wc.lpfnWndProc = &CWnd::AfxWndProc;
  wc.hInstance = h;
  wc.hIcon = icon;
  wc.hCursor = cursor;
  wc.hbrBackground = brush;
  wc.lpszClassName = name;
  return ::RegisterClass(&wc) != 0 || ::GetClassInfo(h, name, &wc);
}

}  // namespace

// TRUE for a name that is not one of the framework's two means only that there is nothing to do
// here; such a class must be registered elsewhere.
BOOL AfxEnsureWndClass(LPCSTR lpszClassName) {
  if (!lpszClassName) return FALSE;
  HCURSOR arrow = ::LoadCursor(0, IDC_ARROW);
  if (lstrcmp(lpszClassName, AFX_WND_CLASS) == 0)
    return RegisterFrameworkClass(AFX_WND_CLASS, CS_DBLCLKS, arrow, 0, 0);
  if (lstrcmp(lpszClassName, AFX_WNDFRAMEORVIEW_CLASS) == 0)
    return RegisterFrameworkClass(AFX_WNDFRAMEORVIEW_CLASS, CS_DBLCLKS, arrow,
                                  static_cast<HBRUSH>(COLOR_WINDOW + 1),
                                  ::LoadIcon(0, IDI_APPLICATION));
  return TRUE;
}

// The four values make up the name, so equal requests share one class: style 3, cursor 0x1a, brush
// 6 and icon 0 give "Afx:3:1a:6:0". The text returned belongs to the task's list, not to the
// caller, and a failed registration returns null and adds nothing to it.
LPCSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon) {
  AfxTaskState& state = AfxGetTaskState();
  char name[64];
  wsprintf(name, "Afx:%x:%x:%x:%x", nClassStyle, static_cast<UINT>(hCursor), static_cast<UINT>(hbrBackground),
           static_cast<UINT>(hIcon));
  for (const CString& s : state.classNames) {
    if (s == name) return s;
  }
  if (!RegisterFrameworkClass(name, nClassStyle, hCursor, hbrBackground, hIcon)) return nullptr;
  state.classNames.emplace_back(name);
  return state.classNames.back();
}

HMENU AfxLoadMenu(HINSTANCE hInstance, LPCSTR lpszName) {
  HRSRC res = ::FindResource(hInstance, lpszName, RT_MENU);
  if (!res) return 0;
  HGLOBAL data = ::LoadResource(hInstance, res);
  if (!data) return 0;
  HMENU menu = 0;
  // The menu is built from the template while it is locked. It is an object of its own, so the
  // resource can be released right after.
  if (const void* p = ::LockResource(data)) menu = ::LoadMenuIndirect(p);
  ::UnlockResource(data);
  ::FreeResource(data);
  return menu;
}
