// Dialog 103: the extensions shown with the text-file and binary-file
// pictures, one per line, each list beside its picture.
#include "dialogs.h"
#include "common/transparent_bitmap.h"
#include "messages.h"
#include "vnprint_dialog_ids.h"
#include "vnprint_doc.h"
#include "vnprint_ids.h"

BEGIN_MESSAGE_MAP(CFileTypesDlg, CDialog)
ON_WM_PAINT()
END_MESSAGE_MAP()

CFileTypesDlg::CFileTypesDlg(CWnd* parent, CVnprintDoc* doc)
    : CDialog(IDD_FILE_TYPES, parent), m_strText(doc->m_strTextExtensions), m_strBinary(doc->m_strBinaryExtensions) {}

// The focus is set here, so FALSE is returned to keep it there.
BOOL CFileTypesDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ::SetFocus(::GetDlgItem(m_hWnd, IDC_TYPES_TEXT));
  return FALSE;
}

// Works in both directions, filling the edit fields from the members and reading them back; the
// document changes only when OnFileTypes copies the members after OK.
void CFileTypesDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_TYPES_TEXT, m_strText);
  DDX_Text(pDX, IDC_TYPES_BINARY, m_strBinary);
}

LRESULT CFileTypesDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ERASEBKGND) return TRUE;  // the face is painted with the picture
  return CDialog::WindowProc(message, wParam, lParam);
}

void CFileTypesDlg::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(m_hWnd, &ps);
  // Must come before the pictures, because it fills the whole client area and would cover them.
  PaintDialogFace(m_hWnd, dc);
  struct {
    int label;
    int bitmap;
  } pictures[] = {{IDC_TYPES_TEXT_LABEL, IDB_FILE_TEXT}, {IDC_TYPES_BINARY_LABEL, IDB_FILE_BINARY}};
  for (const auto& p : pictures) {
    HWND label = ::GetDlgItem(m_hWnd, p.label);
    HBITMAP bitmap = LoadBitmap(MessageLibrary(), MAKEINTRESOURCE(p.bitmap));
    // A picture that cannot be loaded is left out and the other one still drawn.
    if (!label || !bitmap) continue;
    RECT r;
    ::GetWindowRect(label, &r);
    // GetWindowRect gives screen coordinates but dc draws in client ones. A label at client x 60
    // gets its picture at x 40.
    POINT at{r.left, r.top};
    ::ScreenToClient(m_hWnd, &at);
    COLORREF old = SetBkColor(dc, RGB(192, 192, 192));  // the dialog's grey
    DrawTransparentBitmap(dc, at.x - 20, at.y, bitmap, RGB(255, 255, 255));
    SetBkColor(dc, old);
    DeleteObject(bitmap);
  }
  ::EndPaint(m_hWnd, &ps);
}
