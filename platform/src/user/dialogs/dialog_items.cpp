// The calls on a dialog's items by id: finding them, their text and
// numbers, buttons' checks, messages; MapDialogRect by the dialog's units.
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "user/controls/controls.h"
#include "user/dialogs/dialog.h"

using namespace win16::user;

// Looks at direct children only, and the first match wins. Ids are compared as 16-bit words, so -1
// finds a control whose id is 0xFFFF.
HWND GetDlgItem(HWND dialog, int id) {
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (GetWindowWord(c, GWW_ID) == WORD(id)) return c;
  return 0;
}

int GetDlgCtrlID(HWND hwnd) { return GetWindowWord(hwnd, GWW_ID); }

void SetDlgItemText(HWND dialog, int id, LPCSTR text) {
  if (HWND c = GetDlgItem(dialog, id)) SetWindowText(c, text);
}

int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size) {
  HWND c = GetDlgItem(dialog, id);
  if (!c) {
    // A missing control reads as empty text, so the caller does not see what the buffer held
    // before.
    if (buffer && size > 0) buffer[0] = 0;
    return 0;
  }
  return GetWindowText(c, buffer, size);
}

void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL is_signed) {
  char text[8];
  if (is_signed)
    snprintf(text, sizeof text, "%d", int(int16_t(value)));
  else
    snprintf(text, sizeof text, "%u", unsigned(value));
  SetDlgItemText(dialog, id, text);
}

// Returns 0 both for the number 0 and for failure, so only translated tells them apart; it turns
// TRUE after the last check. Text after the digits is ignored: "12ab" gives 12.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL is_signed) {
  if (translated) *translated = FALSE;
  char text[64] = {};
  GetDlgItemText(dialog, id, text, sizeof text);
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  if (is_signed && *p == '-') {
    negative = true;
    ++p;
  }
  if (!isdigit((unsigned char)*p)) return 0;
  long value = 0;
  for (; isdigit((unsigned char)*p); ++p) {
    value = value * 10 + (*p - '0');
    // Checked at each digit, which also keeps a long run of digits from overflowing value.
    if (value > 65535) return 0;
  }
  if (negative) value = -value;
  // 40000 is refused as signed but accepted as unsigned.
  if (is_signed ? (value < -32768 || value > 32767) : value > 65535) return 0;
  if (translated) *translated = TRUE;
  return UINT(value);
}

void CheckDlgButton(HWND dialog, int id, UINT check) { SendDlgItemMessage(dialog, id, BM_SETCHECK, check, 0); }

UINT IsDlgButtonChecked(HWND dialog, int id) { return UINT(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0)); }

void CheckRadioButton(HWND dialog, int first, int last, int check) {
  // Both ends are included; ids without a control are skipped, and a check outside the range
  // leaves the whole group off.
  for (int id = first; id <= last; ++id)
    if (HWND c = GetDlgItem(dialog, id)) SendMessage(c, BM_SETCHECK, id == check ? 1 : 0, 0);
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND c = GetDlgItem(dialog, id);
  return c ? SendMessage(c, msg, wParam, lParam) : 0;
}

void MapDialogRect(HWND dialog, LPRECT rect) {
  if (!rect) return;
  auto d = dialogs::FindDialog(dialog);
  // A window without a dialog record uses the system's units. With a base of 8 by 16, a point at
  // 40, 10 in dialog units becomes 80, 20 in pixels.
  int bx = d ? d->base_x : LOWORD(GetDialogBaseUnits()), by = d ? d->base_y : HIWORD(GetDialogBaseUnits());
  rect->left = int16_t(rect->left * bx / 4);
  rect->right = int16_t(rect->right * bx / 4);
  rect->top = int16_t(rect->top * by / 8);
  rect->bottom = int16_t(rect->bottom * by / 8);
}
