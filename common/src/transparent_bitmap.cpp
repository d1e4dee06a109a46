// The transparent drawing: a monochrome mask of the transparent colour
// (white there, black elsewhere) paints the DC's background colour into a
// copy of the picture, which is then copied to the DC in one blit, so the
// DC never shows a half-drawn picture.
#include "common/transparent_bitmap.h"

namespace {

// Paints the brush where the source is white and keeps the destination where
// it is black: ((D xor P) and S) xor D.
constexpr DWORD kBrushWhereWhite = 0x00E20746;

}  // namespace

void DrawTransparentBitmap(HDC hdc, int x, int y, HBITMAP hBitmap, COLORREF crTransparent) {
  if (!hdc || !hBitmap) return;
  BITMAP bm{};
  if (!GetObject(hBitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return;
  const int w = bm.bmWidth, h = bm.bmHeight;
  HDC source = CreateCompatibleDC(hdc);
  HDC mask = CreateCompatibleDC(hdc);
  HDC work = CreateCompatibleDC(hdc);
  HBITMAP mask_bitmap = mask ? CreateCompatibleBitmap(mask, w, h) : 0;  // a fresh memory DC: monochrome
  HBITMAP work_bitmap = CreateCompatibleBitmap(hdc, w, h);
  HBRUSH brush = CreateSolidBrush(GetBkColor(hdc));
  if (source && mask && work && mask_bitmap && work_bitmap && brush) {
    HGDIOBJ old_source = SelectObject(source, hBitmap);
    HGDIOBJ old_mask = SelectObject(mask, mask_bitmap);
    HGDIOBJ old_work = SelectObject(work, work_bitmap);

    COLORREF source_bk = SetBkColor(source, crTransparent);
    BitBlt(mask, 0, 0, w, h, source, 0, 0, SRCCOPY);
    SetBkColor(source, source_bk);
    BitBlt(work, 0, 0, w, h, source, 0, 0, SRCCOPY);

    HGDIOBJ old_brush = SelectObject(work, brush);
    COLORREF work_text = SetTextColor(work, RGB(0, 0, 0));
    COLORREF work_bk = SetBkColor(work, RGB(255, 255, 255));
    BitBlt(work, 0, 0, w, h, mask, 0, 0, kBrushWhereWhite);
    BitBlt(hdc, x, y, w, h, work, 0, 0, SRCCOPY);

    SetTextColor(work, work_text);
    SetBkColor(work, work_bk);
    SelectObject(work, old_brush);
    SelectObject(work, old_work);
    SelectObject(mask, old_mask);
    SelectObject(source, old_source);
  }
  if (brush) DeleteObject(brush);
  if (source) DeleteDC(source);
  if (mask) DeleteDC(mask);
  if (work) DeleteDC(work);
  if (mask_bitmap) DeleteObject(mask_bitmap);
  if (work_bitmap) DeleteObject(work_bitmap);
}
