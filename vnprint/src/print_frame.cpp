/*
 * Builds the main window and passes its commands to the job engine. OnCreate sets up the bars and
 * the drive combo, OnCreateClient the two panes. Print and dropped files both end in
 * StartPrintRun, while the queue command holds the connection for as long as its dialog is up.
 * Socket notices and timers go straight on to OnPrintNotify and OnEngineTimer. Free functions here
 * reach the window through the handle in the current settings, and m_bQueueRunning together with
 * PrintRunGoing keeps the queue and print commands apart.
 */
#include "print_frame.h"

#include <string>
#include <vector>

#include "connection_dialogs.h"
#include "dir_list_view.h"
#include "file_list_view.h"
#include "win/dosrt.h"
#include "lpr_engine.h"
#include "messages.h"
#include "queue_dialog.h"
#include "vnprint_doc.h"
#include "vnprint_ids.h"

IMPLEMENT_DYNCREATE(CPrintFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(CPrintFrame, CFrameWnd)
ON_WM_CREATE()
ON_MESSAGE(WM_PRINTNOTIFY, OnPrintNotifyMessage)
ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
ON_UPDATE_COMMAND_UI(ID_FILE_PRINT, OnUpdateFilePrint)
ON_COMMAND(ID_PRINTER_SETTINGS, OnPrinterSettings)
ON_COMMAND(ID_QUEUE_STATUS, OnQueueStatus)
ON_CBN_SELENDOK(IDC_DRIVE_COMBO, OnDriveSelected)
ON_UPDATE_COMMAND_UI(ID_QUEUE_STATUS, OnUpdateQueueStatus)
ON_WM_DROPFILES()
ON_WM_PAINT()
ON_WM_TIMER()
ON_WM_DESTROY()
ON_WM_SYSCOLORCHANGE()
END_MESSAGE_MAP()

namespace {

CPrintFrame* MainFrame() {
  JobSettings* s = CurrentSettings();
  if (!s || !s->hFrameWnd) return nullptr;
  // FromHandlePermanent finds just windows that already have an object, so a handle without one
  // gives null here.
  return dynamic_cast<CPrintFrame*>(CWnd::FromHandlePermanent(s->hFrameWnd));
}
}  // namespace

void SetStatusText(const char* text) {
  if (CPrintFrame* frame = MainFrame()) frame->SetStatus(text);
}

void AdvanceIconFrame() {
  EngineState& e = Engine();
  e.nIconFrame = (e.nIconFrame + 1) % 4;
  JobSettings* s = CurrentSettings();
  if (s && s->hFrameWnd && IsIconic(s->hFrameWnd)) InvalidateRect(s->hFrameWnd, nullptr, FALSE);
}

BOOL CPrintFrame::PreCreateWindow(CREATESTRUCT& cs) {
  // The class has no icon, which leaves drawing the minimized window to OnPaint.
  cs.lpszClass = AfxRegisterWndClass(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_OWNDC, LoadCursor(0, IDC_ARROW), 0, 0);
  // The border bit goes, but not out of a caption, which holds it.
  if ((cs.style & WS_CAPTION) != WS_CAPTION) cs.style &= ~WS_BORDER;
  return CFrameWnd::PreCreateWindow(cs);
}

int CPrintFrame::OnCreate(LPCREATESTRUCT lpcs) {
  HINSTANCE library = MessageLibrary();
  m_icons[0] = LoadIcon(library, MAKEINTRESOURCE(IDI_VNPRINT));
  m_icons[1] = LoadIcon(library, MAKEINTRESOURCE(IDI_ANIM_1));
  m_icons[2] = LoadIcon(library, MAKEINTRESOURCE(IDI_ANIM_2));
  m_icons[3] = LoadIcon(library, MAKEINTRESOURCE(IDI_ANIM_3));
  if (CFrameWnd::OnCreate(lpcs) == -1) return -1;
  // The first two separators hold places: index 0 becomes the drive combo's, index 1 the gap after
  // it.
  static const UINT buttons[] = {ID_SEPARATOR, ID_SEPARATOR, ID_FILE_NEW,  ID_FILE_OPEN,   ID_FILE_SAVE,
                                 ID_SEPARATOR, ID_FILE_PRINT, ID_APP_ABOUT, ID_CONTEXT_HELP};
  static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
  if (!m_wndToolBar.Create(this) || !m_wndToolBar.LoadBitmap(IDB_TOOLBAR) ||
      !m_wndToolBar.SetButtons(buttons, sizeof buttons / sizeof buttons[0]))
    return -1;
  if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(indicators, 4)) return -1;
  // The sorted list that directory listings go through.
  m_hHiddenList = CreateWindow("listbox", "", WS_CHILD | LBS_SORT, 0, 0, 10, 10, m_wndToolBar.m_hWnd,
                               HMENU(IDC_HIDDEN_LIST), AfxGetInstanceHandle(), nullptr);
  if (!m_hHiddenList) return -1;
  // The drive combo in the place of the first button, as wide as its widest
  // item, then a gap of 12 pixels.
  if (!LoadDriveItemBitmaps(library, &m_bitmaps)) {
    char text[200];
    LoadMessageText(IDS_NO_DRIVE_PICTURES, text, sizeof text);
    AfxMessageBox(text, MB_OK);
  }
  UseDriveItemBitmaps(&m_bitmaps);
  RECT none{0, 0, 10, 100};
  if (!m_wndDrives.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                          none, &m_wndToolBar, IDC_DRIVE_COMBO))
    return -1;
  m_wndDrives.FillDrives();
  // Taken once the drives are in: a scroll bar of 17 and a widest item of 60 make 107.
  int width = GetSystemMetrics(SM_CXVSCROLL) + m_wndDrives.m_nMaxWidth + 30;
  m_wndToolBar.SetButtonInfo(0, IDC_DRIVE_COMBO, TBBS_SEPARATOR, width);
  RECT item;
  // The rectangle is read after the new width is set; starting at 2 with a width of right - 2, the
  // combo ends at the item's right edge.
  m_wndToolBar.GetItemRect(0, &item);
  m_wndDrives.MoveWindow(2, 1, item.right - 2, 100);
  m_wndToolBar.SetButtonInfo(1, ID_SEPARATOR, TBBS_SEPARATOR, 12);
  RecalcLayout();
  return 0;
}

BOOL CPrintFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) {
  RECT rc;
  ::GetWindowRect(m_hWnd, &rc);
  // A window 900 pixels wide gives the directory pane 300; the file pane takes the rest.
  int third = (rc.right - rc.left) / 3;
  if (!m_wndSplitter.CreateStatic(this, 1, 2) ||
      !m_wndSplitter.CreateView(0, 0, pContext->m_pNewViewClass, CSize(third, 50), pContext) ||
      !m_wndSplitter.CreateView(0, 1, RUNTIME_CLASS(CFileListView), CSize(0, 50), pContext))
    return FALSE;
  SetActiveView(static_cast<CView*>(m_wndSplitter.GetPane(0, 0)));
  return TRUE;
}

void CPrintFrame::SetStatus(const char* text) {
  // Texts that arrive before the status bar exists are dropped.
  if (m_wndStatusBar.m_hWnd) m_wndStatusBar.SetPaneText(0, text);
}

CFileListView* CPrintFrame::FileView() const {
  // GetPane needs the splitter's window, so callers get null before it is created and must test
  // for it.
  return m_wndSplitter.m_hWnd ? dynamic_cast<CFileListView*>(m_wndSplitter.GetPane(0, 1)) : nullptr;
}

CDirListView* CPrintFrame::DirView() const {
  return m_wndSplitter.m_hWnd ? dynamic_cast<CDirListView*>(m_wndSplitter.GetPane(0, 0)) : nullptr;
}

void RefreshPanes() {
  JobSettings* s = CurrentSettings();
  auto* frame = s ? dynamic_cast<CPrintFrame*>(CWnd::FromHandlePermanent(s->hFrameWnd)) : nullptr;
  if (!frame) return;
  if (CDirListView* dirs = frame->DirView()) dirs->Refill();
  if (CFileListView* files = frame->FileView()) files->Refill();
}

// The drive the user chose becomes current; a drive that cannot be made
// current leaves the old one chosen.
void CPrintFrame::OnDriveSelected() {
  int item = m_wndDrives.GetCurSel();
  if (item < 0) return;
  // The item data counts drives from 0, _chdrive from 1: 2 becomes 3, drive C, which the message
  // below names "c:".
  int drive = LOWORD(m_wndDrives.GetItemData(item)) + 1;
  int old = _getdrive();
  char path[260];
  // The directory is fetched and entered as well, since _chdrive alone does not show that the
  // drive can be read.
  if (_chdrive(drive) == 0 && _getdcwd(drive, path, sizeof path) && _chdir(path) == 0) {
    RefreshPanes();
    return;
  }
  char text[200];
  LoadMessageText(IDS_NO_DRIVE, text, sizeof text);
  std::string message = std::string(text) + char('a' + drive - 1) + ":";
  AfxMessageBox(message.c_str(), MB_OK);
  _chdrive(old);
  m_wndDrives.FillDrives();
}

LRESULT CPrintFrame::OnPrintNotifyMessage(WPARAM wParam, LPARAM lParam) { return OnPrintNotify(wParam, lParam); }

void CPrintFrame::OnFilePrint() {
  std::vector<std::string> files;
  if (CFileListView* view = FileView()) files = view->SelectedFiles();
  StartPrintRun(files, 0);
}

void CPrintFrame::OnUpdateFilePrint(CCmdUI* pCmdUI) {
  JobSettings* s = CurrentSettings();
  pCmdUI->Enable(s && s->nConnState == CONN_CLOSED && !PrintRunGoing() && !m_bQueueRunning);
}

// The LPD queue and format (the direct connection's settings are not in
// this program yet).
void CPrintFrame::OnPrinterSettings() {
  JobSettings* s = CurrentSettings();
  if (!s || s->nProtocol == 1) return;
  s->nProtocol = 0;
  CLpdSettingsDlg dialog(this);
  dialog.m_strQueue = s->szQueue;
  // A stored format outside 0 to 8 opens as 0; on OK that differs from the stored value, so 0 is
  // saved and the document marked changed.
  dialog.m_nFormat = s->nLpdFormat >= 0 && s->nLpdFormat <= 8 ? s->nLpdFormat : 0;
  if (dialog.DoModal() != IDOK) return;
  auto* doc = dynamic_cast<CVnprintDoc*>(GetActiveDocument());
  if (dialog.m_nFormat != s->nLpdFormat) {
    s->nLpdFormat = short(dialog.m_nFormat);
    if (doc) doc->SetModifiedFlag(TRUE);
  }
  if (dialog.m_strQueue != s->szQueue) {
    CopyField(s->szQueue, static_cast<LPCSTR>(dialog.m_strQueue), size_t(dialog.m_strQueue.GetLength()));
    if (doc) doc->SetModifiedFlag(TRUE);
  }
}

void CPrintFrame::OnQueueStatus() {
  JobSettings* s = CurrentSettings();
  if (!s || s->nProtocol == 1 || m_bQueueRunning || PrintRunGoing() || s->nConnState != CONN_CLOSED) return;
  // Set before ConnectPrinter and DoModal, because the dialog's message loop can deliver this
  // command again.
  m_bQueueRunning = true;
  HMENU menu = ::GetMenu(m_hWnd);
  if (menu) {
    EnableMenuItem(menu, ID_QUEUE_STATUS, MF_BYCOMMAND | MF_GRAYED);
    ::DrawMenuBar(m_hWnd);
  }
  // A copy, since the frame object may be gone after DoModal and its members unreadable.
  HWND self = m_hWnd;
  if (ConnectPrinter(TRUE)) {
    CQueueDlg dlg(this);
    dlg.DoModal();
  }
  // The window may have been closed while the dialog was up.
  if (!::IsWindow(self) || CurrentSettings() != s) return;
  if (s->nConnState != CONN_CLOSED) FinishConnection(*s);
  // Also reached when ConnectPrinter failed, so the menu item comes back in either case.
  if (menu) {
    EnableMenuItem(menu, ID_QUEUE_STATUS, MF_BYCOMMAND | MF_ENABLED);
    ::DrawMenuBar(m_hWnd);
  }
  m_bQueueRunning = false;
}

void CPrintFrame::OnUpdateQueueStatus(CCmdUI* pCmdUI) {
  JobSettings* s = CurrentSettings();
  pCmdUI->Enable(s && s->nProtocol != 1 && !m_bQueueRunning && !PrintRunGoing());
}

void CPrintFrame::OnDropFiles(HANDLE hDrop) {
  HDROP drop = HDROP(hDrop);
  UINT count = DragQueryFile(drop, 0xFFFF, nullptr, 0);
  if (count == 0) {
    DragFinish(drop);
    return;
  }
  if (PrintRunGoing()) {  // the run going keeps its own files
    DragFinish(drop);
    return;
  }
  std::vector<std::string> files;
  for (UINT i = 0; i < count; ++i) {
    char name[260];
    if (DragQueryFile(drop, i, name, sizeof name)) files.emplace_back(name);
  }
  // The handle now passes to StartPrintRun, which finishes it itself when it refuses an empty list
  // or a second run.
  StartPrintRun(files, drop);
}

void CPrintFrame::OnPaint() {
  PAINTSTRUCT ps;
  // BeginPaint and EndPaint run even when nothing is drawn; without them the area stays invalid
  // and WM_PAINT keeps coming.
  HDC dc = ::BeginPaint(m_hWnd, &ps);
  if (::IsIconic(m_hWnd)) {
    int frame = Engine().nIconFrame & 3;
    if (m_icons[frame]) DrawIcon(dc, 0, 0, m_icons[frame]);
  }
  ::EndPaint(m_hWnd, &ps);
}

void CPrintFrame::OnTimer(UINT nIDEvent) { OnEngineTimer(nIDEvent); }

void CPrintFrame::OnDestroy() {
  if (JobSettings* s = CurrentSettings()) {
    // Set before the connection ends, so that QueueSendByte takes no more bytes while the window
    // goes down.
    s->bAbort = 1;
    FinishConnection(*s);
  }
  // LoadIcon gives shared icons, so the handles are just forgotten, not destroyed.
  for (HICON& icon : m_icons) icon = 0;
  // Taken out of use before they are freed, so that no item is drawn with a dead bitmap.
  UseDriveItemBitmaps(nullptr);
  FreeDriveItemBitmaps(&m_bitmaps);
  CFrameWnd::OnDestroy();
}

// Goes to the default window procedure, passing over CFrameWnd's own handler.
void CPrintFrame::OnSysColorChange() { Default(); }
