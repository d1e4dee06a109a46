/*
 * Shows the printers and their queues in an owner-drawn list box whose row texts double as data.
 * Refresh rebuilds all rows from the engine; OnDrawItem tells printer rows from job rows by the
 * "LPT" prefix and hides a job row's text up to its first comma; OnSelChange parses that hidden
 * part back into the application's selected printer and spool number. A change to the row format
 * therefore has to be made in all three.
 */
#include "lprs_view.h"

#include <cstdio>
#include <cstring>

#include "common/transparent_bitmap.h"
#include "vnlprs_app.h"
#include "vnlprs_ids.h"

IMPLEMENT_DYNCREATE(ClprsView, CFormView)

BEGIN_MESSAGE_MAP(ClprsView, CFormView)
ON_WM_SIZE()
ON_WM_DRAWITEM()
ON_WM_MEASUREITEM()
ON_LBN_SELCHANGE(IDC_JOB_LIST, OnSelChange)
END_MESSAGE_MAP()

ClprsView::ClprsView() : CFormView(IDD_JOB_FORM) {}

ClprsView::~ClprsView() {
  if (m_hPrinter) DeleteObject(m_hPrinter);
  if (m_hJob) DeleteObject(m_hJob);
}

HBITMAP ClprsView::Picture(UINT id) {
  // The reference makes the load land in the member, so each picture is loaded once and deleted by
  // the destructor; a failed load stays null and is tried again at the next call.
  HBITMAP& slot = id == IDB_PRINTER ? m_hPrinter : m_hJob;
  if (!slot) slot = LoadBitmap(VnlprsApp()->m_hLibrary, MAKEINTRESOURCE(id));
  return slot;
}

void ClprsView::OnInitialUpdate() {
  CFormView::OnInitialUpdate();
  CRect r;
  GetClientRect(&r);
  OnSize(0, r.Width(), r.Height());
  VnlprsApp()->RefreshView();
}

void ClprsView::Refresh(const LpdEngine& e) {
  HWND list = ::GetDlgItem(m_hWnd, IDC_JOB_LIST);
  if (!list) return;
  ::SendMessage(list, LB_RESETCONTENT, 0, 0);
  for (int p = 0; p < kPrinters; ++p) {
    const LpdPrinter& printer = e.printers[p];
    char line[200];
    wsprintf(line, "LPT%d:, Name: %s", p + 1, printer.szName);
    if (!printer.bOn) lstrcat(line, " (Service OFF)");
    ::SendMessage(list, LB_ADDSTRING, 0, LPARAM(line));
    for (int j = printer.nHead; j >= 0; j = e.jobs[j].nNext) {
      const LpdJob& job = e.jobs[j];
      // Spool number 12 on LPT2 gives "Job 1 12,Job ID: 12, ...", the printer index counting from
      // 0. With szUser at most 29 characters and szSource 79, the row stays under the 200 bytes
      // that the readers of the text also use.
      wsprintf(line, "Job %d %d,Job ID: %d, %ld bytes, %s, %s", p, job.nSpool, job.nSpool, long(job.dwSize),
               job.szUser, job.szSource);
      ::SendMessage(list, LB_ADDSTRING, 0, LPARAM(line));
    }
  }
}

void ClprsView::OnSize(UINT, int cx, int cy) {
  HWND list = ::GetDlgItem(m_hWnd, IDC_JOB_LIST);
  if (list) ::MoveWindow(list, 0, 0, cx, cy, TRUE);
}

void ClprsView::OnMeasureItem(int, MEASUREITEMSTRUCT* m) {
  BITMAP bm{};
  int height = 16;
  if (HBITMAP b = Picture(IDB_PRINTER); b && GetObject(b, sizeof bm, &bm) && bm.bmHeight > height)
    height = bm.bmHeight;
  // At least 16 pixels plus 2 of spacing; a picture 20 high gives 22.
  m->itemHeight = UINT(height + 2);
}

void ClprsView::OnDrawItem(int, DRAWITEMSTRUCT* d) {
  HDC dc = d->hDC;
  RECT rc = d->rcItem;
  // An empty list box sends itemID -1, which leaves only the focus rectangle to draw.
  if (d->itemID != UINT(-1) && (d->itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) {
    char text[200] = "";
    // LB_GETTEXT takes no buffer size, so the length is checked first, leaving room for the
    // closing zero.
    if (::SendMessage(d->hwndItem, LB_GETTEXTLEN, d->itemID, 0) < LRESULT(sizeof text))
      ::SendMessage(d->hwndItem, LB_GETTEXT, d->itemID, LPARAM(text));
    bool selected = (d->itemState & ODS_SELECTED) != 0;
    COLORREF oldBk = SetBkColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    COLORREF oldText = SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    bool printerLine = strncmp(text, "LPT", 3) == 0;
    const char* shown = text;
    int x = rc.left;
    HBITMAP picture = Picture(printerLine ? IDB_PRINTER : IDB_JOB);
    if (!printerLine) {
      const char* comma = strchr(text, ',');
      if (comma) shown = comma + 1;
      x += 20;
    }
    BITMAP bm{};
    if (!picture || !GetObject(picture, sizeof bm, &bm)) bm = BITMAP{};
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    int height = rc.bottom - rc.top;
    // ETO_OPAQUE fills the whole row with the background colour, so the picture has to be drawn
    // after the text.
    ExtTextOut(dc, x + bm.bmWidth + 8, rc.top + (height - tm.tmHeight) / 2, ETO_OPAQUE, &rc, shown,
               UINT(strlen(shown)), nullptr);
    if (picture) DrawTransparentBitmap(dc, x, rc.top + (height - bm.bmHeight) / 2, picture, RGB(255, 255, 255));
    SetBkColor(dc, oldBk);
    SetTextColor(dc, oldText);
  }
  // DrawFocusRect inverts, so a second call removes the rectangle: a focus change calls it either
  // way, a full redraw only when the row has the focus.
  if ((d->itemAction & ODA_FOCUS) || ((d->itemAction & ODA_DRAWENTIRE) && (d->itemState & ODS_FOCUS)))
    DrawFocusRect(dc, &rc);
}

void ClprsView::OnSelChange() {
  CVnlprsApp* app = VnlprsApp();
  HWND list = ::GetDlgItem(m_hWnd, IDC_JOB_LIST);
  int index = int(::SendMessage(list, LB_GETCURSEL, 0, 0));
  if (index < 0) return;
  char text[200] = "";
  if (::SendMessage(list, LB_GETTEXTLEN, WPARAM(index), 0) >= LRESULT(sizeof text)) return;
  ::SendMessage(list, LB_GETTEXT, WPARAM(index), LPARAM(text));
  // A click on a printer row keeps the job selected before.
  if (strncmp(text, "LPT", 3) == 0) return;
  char word[16];
  int printer = -1, spool = -1;
  // The second %d stops at the comma, so "Job 1 12,Job ID: 12" gives printer 1 and spool number
  // 12.
  if (sscanf(text, "%15s %d %d", word, &printer, &spool) != 3 || printer < 0 || printer >= kPrinters || spool < 0 ||
      spool >= kSpoolNumbers) {
    app->m_nSelPrinter = app->m_nSelSpool = -1;
    return;
  }
  app->m_nSelPrinter = printer;
  app->m_nSelSpool = spool;
}
