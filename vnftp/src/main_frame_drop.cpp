// Files dropped on the main frame from File Manager: the pane under the
// drop point decides where they go; the work itself is deferred to the
// frame's drop steps.
#include <cstring>

#include "main_frame.h"
#include "pane_views.h"
#include "program_state.h"
#include "session_doc.h"
#include "win/shellapi.h"

namespace {

// The remote path of a directory list entry, by host type.
CString RemoteDropPath(CVnftpDoc* doc, const CString& entry) {
  const CString& dir = doc->m_strRemoteDir;
  switch (doc->m_nHostType) {
    case kHostUnix:
    case kHostMac:
      if (entry.Left(1) == "/") return entry;
      // The root already ends in its separator: "/" and "pub" give "/pub", while "/pub" and "new"
      // give "/pub/new".
      return dir + (dir.GetLength() > 1 ? "/" : "") + entry;
    case kHostDos:
    case kHostNt:
      if (entry.GetAt(2) == '\\') return entry;
      return dir + (dir.GetLength() > 3 ? "\\" : "") + entry;
    case kHostVms:
      if (entry.Find(":[") >= 0) return entry;
      // A VMS directory closes with a bracket, which is taken off and put back after the new part:
      // "DISK:[A]" and "B" give "DISK:[A.B]".
      return dir.Left(dir.GetLength() - 1) + "." + entry + "]";
    default:
      return entry;
  }
}

// IsChild is false for a window and itself, so the equal case is tested separately.
bool Within(HWND window, HWND ancestor) { return window == ancestor || ::IsChild(ancestor, window); }

// The text of the directory list's item under a screen point ("" when none).
CString EntryAt(HWND list, POINT screen) {
  POINT p = screen;
  ::ScreenToClient(list, &p);
  int count = int(::SendMessage(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    RECT r;
    if (::SendMessage(list, LB_GETITEMRECT, WPARAM(i), LPARAM(&r)) == LB_ERR) continue;
    // Only the height is compared, so a point beside the text still hits the item. Below the last
    // item no row matches and the result is empty.
    if (p.y >= r.top && p.y < r.bottom) {
      char text[260] = "";
      // The length leaves out the closing zero, so anything below 260 fits. A longer item leaves
      // the text empty and counts as no entry.
      if (::SendMessage(list, LB_GETTEXTLEN, WPARAM(i), 0) < LRESULT(sizeof text))
        ::SendMessage(list, LB_GETTEXT, WPARAM(i), LPARAM(text));
      return text;
    }
  }
  return "";
}

bool AskDropInto(const CString& destination) {
  CString text;
  AfxFormatString1(text, 390, destination);
  return AfxMessageBox(text, MB_YESNO) == IDYES;
}

}  // namespace

// The drop handle has one owner at a time: a path that refuses the drop ends it with DragFinish,
// and an accepted one passes it to the session through accept, after which it must not be finished
// here.
void CSplitWnd1::OnDropFiles(HANDLE hDropInfo) {
  HDROP drop = HDROP(hDropInfo);
  CVnftpDoc* doc = CurrentSession();
  // While m_bReady is 0 an operation is using the counts and the drop handle, which accept would
  // overwrite.
  if (!doc || !doc->m_bReady) {
    DragFinish(drop);
    return;
  }
  SetActiveWindow(m_hWnd);
  UpdateWindow();
  int count = int(DragQueryFile(drop, 0xFFFF, nullptr, 0));
  POINT point{};
  DragQueryPoint(drop, &point);
  // DragQueryPoint answers in client coordinates, but WindowFromPoint and EntryAt work with screen
  // ones.
  ClientToScreen(&point);
  CPaneView* local = dynamic_cast<CPaneView*>(doc->m_pLocalView);
  CPaneView* remote = dynamic_cast<CPaneView*>(doc->m_pRemoteView);
  // An iconic frame shows no panes, so a drop on the icon is taken as one on the remote file list.
  // Without that list the target is null and the drop ends in the beep below.
  HWND target = IsIconic() ? (remote && remote->Control(doc->m_nRemoteListId)
                                  ? remote->Control(doc->m_nRemoteListId)->m_hWnd
                                  : HWND(0))
                           : ::WindowFromPoint(point);
  // Nothing is transferred here: the session is filled in, marked busy against a second drop, and
  // given the message that is to start the work.
  auto accept = [&](const CString& destination, UINT deferred) {
    doc->m_nTotal = count;
    doc->m_nDone = 0;
    doc->m_strDropTarget = destination;
    doc->m_hDrop = drop;
    doc->m_bReady = 0;
    doc->m_nDeferredMessage = deferred;
  };
  if (local && target && Within(target, local->m_hWnd)) {
    CString destination = doc->m_strLocalDir;
    CWnd* dirs = local->Control(145);
    // The question is asked only for a drop on the directory list itself; elsewhere in the pane
    // the current directory is taken without asking.
    if (dirs && target == dirs->m_hWnd) {
      CString entry = EntryAt(dirs->m_hWnd, point);
      if (!entry.IsEmpty()) destination += (destination.Right(1) == "\\" ? "" : "\\") + entry;
      if (!AskDropInto(destination)) {
        DragFinish(drop);
        return;
      }
    }
    // The state chooses the step: kStateDirListFirst takes the destination as it stands, the copy
    // needs it to end in a backslash.
    if (doc->m_nState == kStateDirListFirst) {
      accept(destination, WM_DIRRECEIVEDROP);
    } else {
      if (destination.Right(1) != "\\") destination += "\\";
      accept(destination, WM_DROPCOPY);
    }
    return;
  }
  // Without a login the remote pane accepts nothing, and the drop falls through to the beep.
  if (remote && target && Within(target, remote->m_hWnd) && doc->m_nConnection == kLoggedIn) {
    CString destination = doc->m_nHostType == kHostMvs ? CString() : doc->m_strRemoteDir;
    CWnd* dirs = remote->Control(145);
    if (dirs && target == dirs->m_hWnd) {
      CString entry = EntryAt(dirs->m_hWnd, point);
      destination = entry.IsEmpty() ? doc->m_strRemoteDir : RemoteDropPath(doc, entry);
      if (!AskDropInto(destination)) {
        DragFinish(drop);
        return;
      }
    }
    accept(destination, WM_DROPSEND);
    return;
  }
  MessageBeep(0);
  DragFinish(drop);
}
