/*
 * Draws in two passes through a one-bit mask: the first blackens the picture's shape on the
 * target, the second ORs the picture into it. Where the mask is set, the target keeps its pixels.
 */
#include "transparent_bitmap.h"

void DrawTransparentBitmap(HDC dc, HBITMAP bitmap, int x, int y, COLORREF transparent) {
  BITMAP bm{};
  if (!GetObject(bitmap, sizeof bm, &bm)) return;
  HDC source = CreateCompatibleDC(dc);
  HDC mask_dc = CreateCompatibleDC(dc);
  HDC image_dc = CreateCompatibleDC(dc);
  HBITMAP mask = CreateBitmap(bm.bmWidth, bm.bmHeight, 1, 1, nullptr);
  HBITMAP image = CreateCompatibleBitmap(dc, bm.bmWidth, bm.bmHeight);
  HGDIOBJ old_source = SelectObject(source, bitmap);
  HGDIOBJ old_mask = SelectObject(mask_dc, mask);
  HGDIOBJ old_image = SelectObject(image_dc, image);
  // The mask: 1 where the picture has the transparent colour.
  SetBkColor(source, transparent);
  BitBlt(mask_dc, 0, 0, bm.bmWidth, bm.bmHeight, source, 0, 0, SRCCOPY);
  // The picture with its transparent pixels black.
  BitBlt(image_dc, 0, 0, bm.bmWidth, bm.bmHeight, source, 0, 0, SRCCOPY);
  // A one-bit source takes the target's text colour for 0 and its background colour for 1, so the
  // AND keeps the picture and blackens its transparent pixels.
  SetTextColor(image_dc, RGB(255, 255, 255));
  SetBkColor(image_dc, RGB(0, 0, 0));
  BitBlt(image_dc, 0, 0, bm.bmWidth, bm.bmHeight, mask_dc, 0, 0, SRCAND);
  // The screen kept where the mask is set, then the picture over it.
  COLORREF old_text = SetTextColor(dc, RGB(0, 0, 0));
  COLORREF old_back = SetBkColor(dc, RGB(255, 255, 255));
  BitBlt(dc, x, y, bm.bmWidth, bm.bmHeight, mask_dc, 0, 0, SRCAND);
  BitBlt(dc, x, y, bm.bmWidth, bm.bmHeight, image_dc, 0, 0, SRCPAINT);
  SetTextColor(dc, old_text);
  SetBkColor(dc, old_back);
  // The bitmaps must leave their contexts before they can be deleted.
  SelectObject(source, old_source);
  SelectObject(mask_dc, old_mask);
  SelectObject(image_dc, old_image);
  DeleteObject(mask);
  DeleteObject(image);
  DeleteDC(source);
  DeleteDC(mask_dc);
  DeleteDC(image_dc);
}
