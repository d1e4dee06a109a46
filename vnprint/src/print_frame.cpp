#include "print_frame.h"

#include <string>
#include <vector>

#include "file_list_view.h"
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
ON_COMMAND(ID_QUEUE_STATUS, OnQueueStatus)
ON_UPDATE_COMMAND_UI(ID_QUEUE_STATUS, OnUpdateQueueStatus)
ON_WM_DROPFILES()
ON_WM_PAINT()
ON_WM_TIMER()
ON_WM_DESTROY()
ON_WM_SYSCOLORCHANGE()
END_MESSAGE_MAP()

namespace {
constexpr int kStatusHeight = 20;

CPrintFrame* MainFrame() {
  JobSettings* s = CurrentSettings();
  if (!s || !s->hFrameWnd) return nullptr;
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
  cs.lpszClass = AfxRegisterWndClass(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_OWNDC, LoadCursor(0, IDC_ARROW), 0, 0);
  cs.style &= ~WS_BORDER;
  return CFrameWnd::PreCreateWindow(cs);
}

int CPrintFrame::OnCreate(LPCREATESTRUCT lpcs) {
  HINSTANCE library = MessageLibrary();
  m_icons[0] = LoadIcon(library, MAKEINTRESOURCE(IDI_VNPRINT));
  m_icons[1] = LoadIcon(library, MAKEINTRESOURCE(IDI_ANIM_1));
  m_icons[2] = LoadIcon(library, MAKEINTRESOURCE(IDI_ANIM_2));
  m_icons[3] = LoadIcon(library, MAKEINTRESOURCE(IDI_ANIM_3));
  if (CFrameWnd::OnCreate(lpcs) == -1) return -1;
  // The status line: the message pane of the status bar.
  m_hStatus = CreateWindow("static", "Ready", WS_CHILD | WS_VISIBLE | WS_BORDER | SS_LEFT, 0, 0, 10, kStatusHeight,
                           m_hWnd, HMENU(AFX_IDW_STATUS_BAR), AfxGetInstanceHandle(), nullptr);
  // The sorted list that directory listings go through.
  m_hHiddenList = CreateWindow("listbox", "", WS_CHILD | LBS_SORT, 0, 0, 10, 10, m_hWnd, HMENU(IDC_HIDDEN_LIST),
                               AfxGetInstanceHandle(), nullptr);
  if (!m_hStatus || !m_hHiddenList) return -1;
  RecalcLayout();
  return 0;
}

void CPrintFrame::RecalcLayout(BOOL) {
  RECT rc;
  ::GetClientRect(m_hWnd, &rc);
  int status_top = rc.bottom > kStatusHeight ? rc.bottom - kStatusHeight : 0;
  if (m_hStatus) ::MoveWindow(m_hStatus, 0, status_top, rc.right, rc.bottom - status_top, TRUE);
  if (HWND pane = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST)) ::MoveWindow(pane, 0, 0, rc.right, status_top, TRUE);
}

void CPrintFrame::SetStatus(const char* text) {
  if (m_hStatus) ::SetWindowText(m_hStatus, text);
}

CFileListView* CPrintFrame::FileView() const {
  return dynamic_cast<CFileListView*>(GetActiveView());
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

void CPrintFrame::OnQueueStatus() {
  JobSettings* s = CurrentSettings();
  if (!s || s->nProtocol == 1 || m_bQueueRunning || PrintRunGoing() || s->nConnState != CONN_CLOSED) return;
  m_bQueueRunning = true;
  HMENU menu = ::GetMenu(m_hWnd);
  if (menu) {
    EnableMenuItem(menu, ID_QUEUE_STATUS, MF_BYCOMMAND | MF_GRAYED);
    ::DrawMenuBar(m_hWnd);
  }
  HWND self = m_hWnd;
  if (ConnectPrinter(TRUE)) {
    CQueueDlg dlg(this);
    dlg.DoModal();
  }
  // The window may have been closed while the dialog was up.
  if (!::IsWindow(self) || CurrentSettings() != s) return;
  if (s->nConnState != CONN_CLOSED) FinishConnection(*s);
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
  StartPrintRun(files, drop);
}

void CPrintFrame::OnPaint() {
  PAINTSTRUCT ps;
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
    s->bAbort = 1;
    FinishConnection(*s);
  }
  for (HICON& icon : m_icons) icon = 0;
  CFrameWnd::OnDestroy();
}

void CPrintFrame::OnSysColorChange() { Default(); }
