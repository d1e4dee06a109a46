/*
 * Loads a bitmap from the resources each time the dialog is painted, copies it to the window
 * through a memory device context and frees it again.
 */
#include "about_dlg.h"

#include "resource_ids.h"

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
ON_WM_PAINT()
END_MESSAGE_MAP()

CAboutDlg::CAboutDlg(CWnd* pParent) : CDialog(IDD_ABOUT, pParent) {}

void CAboutDlg::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(m_hWnd, &ps);
  HBITMAP picture = LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(IDB_ABOUT));
  if (picture) {
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, picture);
    BITMAP bm{};
    GetObject(picture, sizeof bm, &bm);
    // Only what the picture has: the rest of the 600 x 380 area stays the dialog's.
    BitBlt(dc, 90, 10, bm.bmWidth < 600 ? bm.bmWidth : 600, bm.bmHeight < 380 ? bm.bmHeight : 380, memory, 0, 0,
           SRCCOPY);
    // A bitmap cannot be deleted while it is selected, so the old one goes back first.
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(picture);
  }
  ::EndPaint(m_hWnd, &ps);
}
