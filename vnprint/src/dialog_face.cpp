// The face of a dialog that draws pictures of its own: the dialog grey,
// then its controls drawn again over it, so that the dialog's painting
// never leaves a control covered.
#include "dialogs.h"

void PaintDialogFace(HWND dialog, HDC dc) {
  RECT client;
  GetClientRect(dialog, &client);
  HBRUSH grey = CreateSolidBrush(RGB(192, 192, 192));
  FillRect(dc, &client, grey);
  DeleteObject(grey);
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (IsWindowVisible(child)) InvalidateRect(child, nullptr, TRUE);
}
