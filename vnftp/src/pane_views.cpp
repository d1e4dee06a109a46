/*
 * Lays out, draws and fills the two directory panes. The base class finds controls by id, places
 * them and draws list items; the local and remote views add their own start and contents. Each
 * view's OnInitialUpdate shows the title, enters the view and its list windows in the document,
 * and opens the lists to dropped files. After that the local pane reads the disk through list box
 * directory messages, while the remote pane may start a connection. The panes work on the
 * document's directories, list choices and connection state.
 */
#include "pane_views.h"

#include <cstring>

#include "afx/afxres.h"
#include "doc_commands.h"
#include "program_state.h"
#include "session_doc.h"
#include "win/dosrt.h"

IMPLEMENT_DYNAMIC(CPaneView, CFormView)
BEGIN_MESSAGE_MAP(CPaneView, CFormView)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_DRAWITEM()
ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

CPaneView::~CPaneView() = default;

int CPaneView::OnCreate(LPCREATESTRUCT lpcs) { return CFormView::OnCreate(lpcs); }

// Also does the first layout, because the controls exist by now and an earlier OnSize may have
// found none.
void CPaneView::ShowTitle() {
  char title[64] = "";
  AfxLoadString(m_nTitle, title, sizeof title);
  if (CWnd* header = Control(174)) header->SetWindowText(title);
  LayoutLists();
}

// Null before the window exists or when the id is missing, which is why callers test the result.
CWnd* CPaneView::Control(int id) const { return m_hWnd ? GetDlgItem(id) : nullptr; }

// The lists are drawn plainly, one line of text an item.
void CPaneView::OnDrawItem(int, DRAWITEMSTRUCT* d) {
  // An item number of -1 comes for an empty list that has the focus; there is no text to fetch.
  if (!d || d->itemID == UINT(-1)) return;
  char text[260] = "";
  // Text that would not fit with its closing zero is left out, and the row is drawn blank.
  if (::SendMessage(d->hwndItem, LB_GETTEXTLEN, d->itemID, 0) < LRESULT(sizeof text))
    ::SendMessage(d->hwndItem, LB_GETTEXT, d->itemID, LPARAM(text));
  bool selected = (d->itemState & ODS_SELECTED) != 0;
  HBRUSH brush = CreateSolidBrush(GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  FillRect(d->hDC, &d->rcItem, brush);
  // A brush is made for each drawn item, so it must be deleted each time or drawing would use up
  // GDI objects.
  DeleteObject(brush);
  SetBkMode(d->hDC, TRANSPARENT);
  SetTextColor(d->hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  TextOut(d->hDC, d->rcItem.left + 2, d->rcItem.top, text, int(std::strlen(text)));
}

void CPaneView::OnMeasureItem(int, MEASUREITEMSTRUCT* m) {
  if (m) m->itemHeight = 16;
}

void CPaneView::OnSize(UINT nType, int cx, int cy) {
  CFormView::OnSize(nType, cx, cy);
  // Size messages also come while the form is still without its controls; the header stands for
  // all of them.
  if (Control(174)) LayoutLists();
}

void CPaneView::PlaceDirectoryField() {
  CWnd* field = Control(148);
  CWnd* button = Control(155);
  if (!field || !button) return;
  RECT r, b;
  GetClientRect(&r);
  button->GetWindowRect(&b);
  ScreenToClient(&b);
  // The field starts 4 pixels after the button and ends 2 before the edge: with the button at 60
  // to 116 in a client area 600 wide, it starts at 120 and is 478 wide.
  int left = b.right + 4;
  field->MoveWindow(left, 3, r.right - left - 2, 150);
}

void CPaneView::LayoutLists() {
  RECT r;
  GetClientRect(&r);
  CWnd* header = Control(174);
  CWnd* button = Control(155);
  int headerHeight = 22;
  if (header) header->MoveWindow(0, 0, r.right, headerHeight);
  if (button) button->MoveWindow(60, 2, 56, headerHeight - 4);
  // Must follow the move of the button, from whose right edge the field is measured.
  PlaceDirectoryField();
  int top = headerHeight + 6;
  // With a width of 600 the directories get 150, and the file lists start at 154 with 446. Both
  // file lists take the same rectangle because ShowFileList shows one and hides the other.
  int quarter = r.right / 4;
  if (CWnd* dirs = Control(145)) dirs->MoveWindow(-1, top, quarter, r.bottom - top);
  for (int id : {IDC_LONG_LIST, IDC_SHORT_LIST})
    if (CWnd* list = Control(id)) list->MoveWindow(quarter + 4, top, r.right - quarter - 4, r.bottom - top);
}

void CPaneView::ShowFileList(BOOL bLong) {
  if (CWnd* l = Control(IDC_LONG_LIST)) l->ShowWindow(bLong ? SW_SHOW : SW_HIDE);
  if (CWnd* s = Control(IDC_SHORT_LIST)) s->ShowWindow(bLong ? SW_HIDE : SW_SHOW);
}

// ---- Local pane ------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CLocalView, CPaneView)

CLocalView::CLocalView() : CPaneView(108, 19) {}

void CLocalView::OnInitialUpdate() {
  CFormView::OnInitialUpdate();
  ShowTitle();
  CVnftpDoc* doc = static_cast<CVnftpDoc*>(GetDocument());
  if (!doc) return;
  doc->m_pLocalView = this;
  ShowFileList(doc->m_bLocalLongList);
  // Slots 0 and 1 belong to the local file and directory lists, 2 and 3 to the remote ones; a
  // missing control leaves 0.
  doc->m_hListWindows[0] = Control(doc->m_nLocalListId) ? Control(doc->m_nLocalListId)->m_hWnd : 0;
  doc->m_hListWindows[1] = Control(145) ? Control(145)->m_hWnd : 0;
  for (int id : {145, IDC_LONG_LIST, IDC_SHORT_LIST})
    if (CWnd* w = Control(id)) DragAcceptFiles(w->m_hWnd, TRUE);
  FillLocalLists();
}

void CLocalView::OnUpdate(CView*, LPARAM, CObject*) { FillLocalLists(); }

// The lists are filled with bare patterns, which apply to the current directory, so the program
// moves to the pane's directory and goes back at the end. An empty local directory lists the
// current one.
void CLocalView::FillLocalLists() {
  CVnftpDoc* doc = static_cast<CVnftpDoc*>(GetDocument());
  if (!doc) return;
  if (CWnd* field = Control(148)) field->SetWindowText(doc->m_strLocalDir);
  char current[260] = "";
  _getcwd(current, sizeof current);
  if (!doc->m_strLocalDir.IsEmpty()) _chdir(doc->m_strLocalDir);
  // The first filter is used, and only when filtering is on and the list has one, as GetHead needs
  // a list that is not empty. Otherwise all files are shown.
  const char* filter = doc->m_bLocalFilter && !doc->m_localFilters.IsEmpty()
                           ? static_cast<LPCSTR>(doc->m_localFilters.GetHead())
                           : "*.*";
  for (int id : {IDC_LONG_LIST, IDC_SHORT_LIST}) {
    if (CWnd* list = Control(id)) {
      // LB_DIR adds to what is there, so without the reset a refresh would double the entries.
      list->SendMessage(LB_RESETCONTENT, 0, 0);
      list->SendMessage(LB_DIR, DDL_READWRITE, LPARAM(filter));
    }
  }
  if (CWnd* dirs = Control(145)) {
    dirs->SendMessage(LB_RESETCONTENT, 0, 0);
    // DDL_EXCLUSIVE keeps ordinary files out, and the fixed pattern keeps directories visible
    // whatever the file filter is.
    dirs->SendMessage(LB_DIR, DDL_DIRECTORY | DDL_EXCLUSIVE, LPARAM("*.*"));
  }
  // If _getcwd failed, the buffer is still empty and there is no directory to return to.
  if (current[0]) _chdir(current);
}

// ---- Remote pane -----------------------------------------------------------------

IMPLEMENT_DYNCREATE(CRemoteView, CPaneView)

CRemoteView::CRemoteView() : CPaneView(110, 20) {}

void CRemoteView::OnInitialUpdate() {
  CFormView::OnInitialUpdate();
  ShowTitle();
  CVnftpDoc* doc = static_cast<CVnftpDoc*>(GetDocument());
  if (!doc) return;
  doc->m_pRemoteView = this;
  ShowFileList(doc->m_bRemoteLongList);
  doc->m_hListWindows[2] = Control(doc->m_nRemoteListId) ? Control(doc->m_nRemoteListId)->m_hWnd : 0;
  doc->m_hListWindows[3] = Control(145) ? Control(145)->m_hWnd : 0;
  for (int id : {145, IDC_LONG_LIST, IDC_SHORT_LIST})
    if (CWnd* w = Control(id)) DragAcceptFiles(w->m_hWnd, TRUE);
  if (doc->m_bEditMode) {
    // Posted, so the command runs after the view's start is over.
    if (CWnd* frame = GetParentFrame()) frame->PostMessage(WM_COMMAND, ID_FILE_NEW, 0);
  } else if (!doc->m_strHost.IsEmpty() && doc->m_nConnection == kNotConnected && doc->m_bReady) {
    // Connects at the start only with a host given, no connection yet and no operation running.
    // The state Connect returns decides how DispatchNotice treats the notices that follow.
    doc->m_nState = Connect(doc->m_strHost);
  }
}

// Deliberately empty in effect: a general update of the views leaves the remote lists as they are,
// unlike the local pane, which reads its directory again.
void CRemoteView::OnUpdate(CView*, LPARAM, CObject*) {}

// Empties both file lists, the directory list and the directory field, but leaves the document's
// own remote directory unchanged.
void CRemoteView::ClearRemote() {
  for (int id : {IDC_LONG_LIST, IDC_SHORT_LIST, 145})
    if (CWnd* list = Control(id)) list->SendMessage(LB_RESETCONTENT, 0, 0);
  if (CWnd* field = Control(148)) field->SetWindowText("");
}
