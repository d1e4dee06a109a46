// CPoint, CSize and CRect over the layer's POINT, SIZE and RECT, whose
// fields are 16-bit as Windows 3.1's int was; results wrap as they did.
#pragma once

#include "windows.h"

// Value types that add constructors, operators and rectangle arithmetic to the plain structs. They
// add no data of their own, so they pass wherever the struct is expected. Sums are worked out in
// int and cut to 16 bits when stored: 32767 + 1 becomes -32768.
class CSize : public SIZE {
 public:
  CSize() : SIZE{0, 0} {}
  CSize(int initCX, int initCY) : SIZE{static_cast<int16_t>(initCX), static_cast<int16_t>(initCY)} {}
  CSize(SIZE initSize) : SIZE(initSize) {}
  bool operator==(SIZE s) const { return cx == s.cx && cy == s.cy; }
  bool operator!=(SIZE s) const { return !(*this == s); }
};

class CPoint : public POINT {
 public:
  CPoint() : POINT{0, 0} {}
  // The casts are required, since brace initialization rejects narrowing from int.
  CPoint(int initX, int initY) : POINT{static_cast<int16_t>(initX), static_cast<int16_t>(initY)} {}
  CPoint(POINT initPt) : POINT(initPt) {}
  // An lParam of a mouse message: x in the low word, y in the high word.
  explicit CPoint(DWORD dwPoint)
      : POINT{static_cast<int16_t>(LOWORD(dwPoint)), static_cast<int16_t>(HIWORD(dwPoint))} {}
  void Offset(int xOffset, int yOffset) {
    x = static_cast<int16_t>(x + xOffset);
    y = static_cast<int16_t>(y + yOffset);
  }
  void Offset(SIZE s) { Offset(s.cx, s.cy); }
  bool operator==(POINT p) const { return x == p.x && y == p.y; }
  bool operator!=(POINT p) const { return !(*this == p); }
  void operator+=(SIZE s) { Offset(s); }
  void operator-=(SIZE s) { Offset(-s.cx, -s.cy); }
  CPoint operator+(SIZE s) const { return CPoint(x + s.cx, y + s.cy); }
  CPoint operator-(SIZE s) const { return CPoint(x - s.cx, y - s.cy); }
  // The distance between two points is a size; subtracting a size gives a point.
  CSize operator-(POINT p) const { return CSize(x - p.x, y - p.y); }
};

class CRect : public RECT {
 public:
  CRect() : RECT{0, 0, 0, 0} {}
  CRect(int l, int t, int r, int b)
      : RECT{static_cast<int16_t>(l), static_cast<int16_t>(t), static_cast<int16_t>(r), static_cast<int16_t>(b)} {}
  CRect(const RECT& srcRect) : RECT(srcRect) {}
  // A null pointer gives the zero rectangle, whereas CopyRect leaves the rectangle unchanged.
  CRect(LPCRECT lpSrcRect) : RECT(lpSrcRect ? *lpSrcRect : RECT{0, 0, 0, 0}) {}
  CRect(POINT point, SIZE size) : CRect(point.x, point.y, point.x + size.cx, point.y + size.cy) {}

  // Not cut to 16 bits: from -20000 to 20000 this gives 40000, while Size().cx holds -25536.
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  CSize Size() const { return CSize(Width(), Height()); }
  CPoint TopLeft() const { return CPoint(left, top); }
  CPoint BottomRight() const { return CPoint(right, bottom); }
  operator LPRECT() { return this; }
  operator LPCRECT() const { return this; }

  // Inverted sides count as empty too. Empty is wider than null: (5, 5, 5, 9) is empty but not
  // null.
  BOOL IsRectEmpty() const { return right <= left || bottom <= top; }
  BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  // The right and bottom edges lie outside: with left 0 and right 10, x = 9 is in and x = 10 is
  // not.
  BOOL PtInRect(POINT pt) const { return pt.x >= left && pt.x < right && pt.y >= top && pt.y < bottom; }
  BOOL EqualRect(LPCRECT r) const {
    return r && left == r->left && top == r->top && right == r->right && bottom == r->bottom;
  }
  void SetRect(int l, int t, int r, int b) { *this = CRect(l, t, r, b); }
  void SetRectEmpty() { SetRect(0, 0, 0, 0); }
  void CopyRect(LPCRECT r) {
    if (r) *static_cast<RECT*>(this) = *r;
  }
  void InflateRect(int x, int y) { SetRect(left - x, top - y, right + x, bottom + y); }
  void InflateRect(SIZE s) { InflateRect(s.cx, s.cy); }
  // Nothing stops the sides from crossing: left 10 and right 20 deflated by 6 give 16 and 14, an
  // empty rectangle of width -2.
  void DeflateRect(int x, int y) { InflateRect(-x, -y); }
  void OffsetRect(int x, int y) { SetRect(left + x, top + y, right + x, bottom + y); }
  void OffsetRect(POINT p) { OffsetRect(p.x, p.y); }
  void OffsetRect(SIZE s) { OffsetRect(s.cx, s.cy); }
  // As Windows: an empty result is the null rectangle, FALSE.
  BOOL IntersectRect(LPCRECT a, LPCRECT b);
  BOOL UnionRect(LPCRECT a, LPCRECT b);

  // Compares the four sides, so two empty rectangles at different places are unequal.
  bool operator==(const RECT& r) const { return EqualRect(&r) != FALSE; }
  bool operator!=(const RECT& r) const { return !(*this == r); }
};
