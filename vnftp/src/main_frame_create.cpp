// The main frame's making and layout: pictures, splitter and panes, the
// tool bar with its drive combo and command line, the status bar.
#include <algorithm>
#include <cstring>

#include "win/dosrt.h"

#include "afx/afxres.h"
#include "log_window.h"
#include "main_frame.h"
#include "pane_views.h"
#include "program_state.h"
#include "session_doc.h"

IMPLEMENT_DYNCREATE(CSplitWnd1, CFrameWnd)

CSplitWnd1* MainFrame() { return Program().frame; }

// Recording the frame in the program state here lets MainFrame() find it from the moment of
// construction, before its window exists; a caller may therefore get a frame without a handle.
CSplitWnd1::CSplitWnd1() { Program().frame = this; }

CSplitWnd1::~CSplitWnd1() {
  // The pointer is cleared only while it still names this frame, so the end of an older frame does
  // not unregister a newer one.
  if (Program().frame == this) Program().frame = nullptr;
}

namespace {

// Positions matter here: OnCreate puts the drive combo over item 0, remembers the rectangle of
// item 9 (32774) and puts the command line at item 17. An entry added or removed shifts those
// indexes and the count of 18 given to SetButtons.
const UINT kToolBarButtons[18] = {ID_SEPARATOR, ID_SEPARATOR, ID_SEPARATOR, 57600, 57601, 57603,
                                  ID_SEPARATOR, ID_SEPARATOR, 32773, 32774, 32777, ID_SEPARATOR,
                                  ID_SEPARATOR, 32801, 32802, ID_SEPARATOR, ID_SEPARATOR, ID_SEPARATOR};
const UINT kIndicators[6] = {ID_SEPARATOR, 59179, 59145, 59142, 59143, 59144};
// The command line's offered words, in the order they are added.
const UINT kCommandWords[] = {300, 325, 326, 327, 328, 331, 329, 330, 301, 302, 303, 304, 305, 306, 307,
                              308, 309, 310, 311, 312, 313, 314, 315, 316, 317, 318, 319, 322, 321, 320,
                              323, 324, 332, 333};

// The picture groups and the message shown when one of a group fails.
struct PictureGroup {
  UINT first, last;
  UINT message;
};
// The index into this array is also the slot in m_hPictures and the input of PictureMessage, so a
// picture must stay inside its group's range: 0 to 4 give message 44, 5 to 7 give 45, 8 to 12 give
// 46 and 13 gives 47.
const UINT kPictureIds[14] = {102, 103, 104, 105, 106, 10, 11, 12, 116, 117, 118, 119, 121, 114};
UINT PictureMessage(int index) {
  if (index < 5) return 44;
  if (index < 8) return 45;
  if (index < 13) return 46;
  return 47;
}

}  // namespace

void CSplitWnd1::LoadPictures() {
  // Holds the last message shown, so neighbouring failures of one group give one box. If 102 and
  // 104 both fail, 44 appears once; if 10 fails as well, 45 follows. A failed picture leaves a
  // null handle and loading goes on.
  UINT reported = 0;
  for (int i = 0; i < 14; ++i) {
    m_hPictures[i] = ::LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(kPictureIds[i]));
    if (!m_hPictures[i] && reported != PictureMessage(i)) {
      reported = PictureMessage(i);
      AfxMessageBox(reported, MB_OK);
    }
  }
}

void CSplitWnd1::FreePictures() {
  for (HBITMAP& h : m_hPictures) {
    if (h) DeleteObject(h);
    // Zeroing the slot makes a second call harmless, since a deleted handle is not deleted again.
    h = 0;
  }
}

BOOL CSplitWnd1::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) {
  LoadPictures();
  if (!m_wndSplitter.CreateStatic(this, 2, 1, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST)) return FALSE;
  SIZE local{600, 130}, remote{600, 200};
  // Row 0 takes the view class of the creation context when there is one and CLocalView otherwise;
  // row 1 is fixed as CRemoteView. PaneControl and OnSize rely on this order of rows.
  if (!m_wndSplitter.CreateView(0, 0, pContext ? pContext->m_pNewViewClass : RUNTIME_CLASS(CLocalView), local,
                                pContext))
    return FALSE;
  if (!m_wndSplitter.CreateView(1, 0, RUNTIME_CLASS(CRemoteView), remote, pContext)) return FALSE;
  if (CView* view = dynamic_cast<CView*>(m_wndSplitter.GetPane(0, 0))) SetActiveView(view, FALSE);
  MoveWindow(0, 0, 600, 400);
  return TRUE;
}

int CSplitWnd1::OnCreate(LPCREATESTRUCT lpcs) {
  // The base call reaches OnCreateClient, so the splitter and both panes exist before the bars are
  // made. A return of -1 from here makes the creation of the window fail.
  if (CFrameWnd::OnCreate(lpcs) == -1) return -1;
  if (!m_wndToolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, 59392) || !m_wndToolBar.LoadBitmap(2) ||
      !m_wndToolBar.SetButtons(kToolBarButtons, 18))
    return -1;
  HWND drives = ::CreateWindow("LISTBOX", "", WS_CHILD | LBS_SORT, 0, 0, 0, 0, m_wndToolBar.m_hWnd,
                               HMENU(IDC_DRIVE_LIST), AfxGetInstanceHandle(), nullptr);
  (void)drives;
  // The drive combo: filled with the drives as "x:" items.
  if (!m_wndDrives.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | CBS_DROPDOWNLIST | CBS_HASSTRINGS,
                          CRect(0, 0, 0, 100), &m_wndToolBar, IDC_DRIVE_COMBO))
    return -1;
  int widest = 0;
  HDC dc = ::GetDC(m_wndDrives.m_hWnd);
  for (int drive = 0; drive < 26; ++drive) {
    // Drives are numbered from 0 for a:, and a type of 0 means the drive could not be determined,
    // so it gets no item.
    if (GetDriveType(drive) == 0) continue;
    char item[4] = {char('a' + drive), ':', 0};
    m_wndDrives.SendMessage(CB_ADDSTRING, 0, LPARAM(item));
    widest = std::max(widest, int(LOWORD(GetTextExtent(dc, item, 2))));
  }
  ::ReleaseDC(m_wndDrives.m_hWnd, dc);
  // _getdrive counts from 1, hence the -1: drive 3 gives 'a' + 3 - 1, which is "c:", the same form
  // as the items added above.
  char current[4] = {char('a' + _getdrive() - 1), ':', 0};
  m_wndDrives.SendMessage(CB_SELECTSTRING, WPARAM(-1), LPARAM(current));
  int width = widest + GetSystemMetrics(SM_CXVSCROLL) + 20;
  // Item 0 is a separator whose width makes the gap for the combo. It must be set before the later
  // GetItemRect calls, because widening it moves the items to its right.
  m_wndToolBar.SetButtonInfo(0, IDC_DRIVE_COMBO, TBBS_SEPARATOR, width);
  RECT r;
  m_wndToolBar.GetItemRect(0, &r);
  // The height of 100 covers the dropped list; the closed field keeps its own height.
  m_wndDrives.MoveWindow(r.left + 1, 1, width - 1, 100);
  // The command line over the place of the last button.
  m_wndToolBar.GetItemRect(17, &r);
  if (!m_wndCommand.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | CBS_DROPDOWN |
                               CBS_AUTOHSCROLL | CBS_SORT,
                           CRect(r.left, 1, r.left + 240, 200), &m_wndToolBar, IDC_COMMAND_COMBO))
    return -1;
  // The combo's edit field is a child window of its own, so it is subclassed for its messages to
  // reach m_wndCommandEdit.
  if (HWND edit = ::GetWindow(m_wndCommand.m_hWnd, GW_CHILD)) m_wndCommandEdit.SubclassWindow(edit);
  m_wndToolBar.GetItemRect(9, &m_rcButton9);
  for (UINT id : kCommandWords) {
    char word[80];
    // An id without a string is passed over. The combo has CBS_SORT, so the words appear sorted
    // whatever their order in the array.
    if (AfxLoadString(id, word, sizeof word)) m_wndCommand.SendMessage(CB_ADDSTRING, 0, LPARAM(word));
  }
  char prompt[80] = "";
  AfxLoadString(48, prompt, sizeof prompt);
  m_wndCommand.SetWindowText(prompt);
  // An index of -1 means the field of a combo rather than its list items. The drive combo takes
  // over this height so that both fit the same bar height.
  int field = int(m_wndCommand.SendMessage(CB_GETITEMHEIGHT, WPARAM(-1), 0));
  m_wndDrives.SendMessage(CB_SETITEMHEIGHT, WPARAM(-1), field);
  m_wndToolBar.SetHeight(field + 4);
  if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, 59393) ||
      !m_wndStatusBar.SetIndicators(kIndicators, 6))
    return -1;
  RecalcLayout();
  return 0;
}

void CSplitWnd1::OnSize(UINT nType, int cx, int cy) {
  CFrameWnd::OnSize(nType, cx, cy);
  if (nType == SIZE_MINIMIZED) return;
  // Size messages can arrive before OnCreate has made the command line, so its handle is tested
  // first.
  if (m_wndCommand.m_hWnd) {
    RECT r;
    m_wndCommand.GetWindowRect(&r);
    m_wndToolBar.ScreenToClient(&r);
    // The command line stretches to 4 pixels from the right edge: with cx 640 and a left edge of
    // 300 it becomes 336 wide. At 40 or less the former width is kept.
    int width = cx - r.left - 4;
    if (width > 40) m_wndCommand.MoveWindow(r.left, r.top, width, 200);
  }
  for (int pane = 0; pane < 2; ++pane)
    if (CPaneView* view = dynamic_cast<CPaneView*>(m_wndSplitter.GetPane(pane, 0))) view->PlaceDirectoryField();
}

CWnd* CSplitWnd1::PaneControl(int pane, int id) const {
  // Gives null both when the pane is not a CPaneView and when it has no such control, so callers
  // have one case to test.
  CPaneView* view = dynamic_cast<CPaneView*>(m_wndSplitter.GetPane(pane, 0));
  return view ? view->Control(id) : nullptr;
}
