/*
 * Paints the library's picture on the About dialog: the message map sends WM_PAINT to OnPaint,
 * which loads the bitmap for each paint and frees it again.
 */
#include "about_dialog.h"

#include "vnlprs_ids.h"

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
ON_WM_PAINT()
END_MESSAGE_MAP()

CAboutDlg::CAboutDlg(HINSTANCE hLibrary) : CDialog(IDD_ABOUT), m_hLibrary(hLibrary) {}

void CAboutDlg::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(m_hWnd, &ps);
  HBITMAP picture = LoadBitmap(m_hLibrary, MAKEINTRESOURCE(IDB_ABOUT));
  if (picture) {
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, picture);
    BitBlt(dc, 90, 10, 600, 380, memory, 0, 0, SRCCOPY);
    // DeleteObject fails on a bitmap still selected into a DC, so the old one goes back first.
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(picture);
  }
  EndPaint(m_hWnd, &ps);
}
