// Dialog 100: the About box with the program's picture.
#include "dialogs.h"
#include "messages.h"
#include "vnprint_ids.h"

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
ON_WM_PAINT()
END_MESSAGE_MAP()

CAboutDlg::CAboutDlg(CWnd* parent) : CDialog(IDD_ABOUT, parent) {}

LRESULT CAboutDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ERASEBKGND) return TRUE;  // the face is painted with the picture
  return CDialog::WindowProc(message, wParam, lParam);
}

void CAboutDlg::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(m_hWnd, &ps);
  PaintDialogFace(m_hWnd, dc);
  if (HBITMAP picture = LoadBitmap(MessageLibrary(), MAKEINTRESOURCE(IDB_ABOUT))) {
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, picture);
    BITMAP size{};
    GetObject(picture, sizeof size, &size);
    // The picture as large as it is, within the box's 600 x 380.
    int cx = size.bmWidth < 600 ? size.bmWidth : 600;
    int cy = size.bmHeight < 380 ? size.bmHeight : 380;
    BitBlt(dc, 90, 10, cx, cy, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(picture);
  }
  ::EndPaint(m_hWnd, &ps);
}
