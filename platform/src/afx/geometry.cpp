// CRect's intersection and union, with Windows' rules for empty rectangles.
#include <algorithm>

#include "afx/afxgeom.h"

namespace {

// Zero width or height counts as empty, and so do reversed edges.
bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

}  // namespace

BOOL CRect::IntersectRect(LPCRECT a, LPCRECT b) {
  if (!a || !b) {
    SetRectEmpty();
    return FALSE;
  }
  // Built apart from *this, so a or b may be this rectangle. Spans 0-10 and 10-20 give left 10 and
  // right 10: touching edges do not intersect.
  CRect r(std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
          std::min(a->bottom, b->bottom));
  if (Empty(r)) {
    SetRectEmpty();
    return FALSE;
  }
  *this = r;
  return TRUE;
}

BOOL CRect::UnionRect(LPCRECT a, LPCRECT b) {
  bool aEmpty = !a || Empty(*a);
  bool bEmpty = !b || Empty(*b);
  if (aEmpty && bEmpty) {
    SetRectEmpty();
    return FALSE;
  }
  // An empty rectangle must not stretch the result: (0,0,0,0) with (5,5,9,9) gives (5,5,9,9), not
  // (0,0,9,9).
  if (aEmpty) {
    CopyRect(b);
    return TRUE;
  }
  if (bEmpty) {
    CopyRect(a);
    return TRUE;
  }
  SetRect(std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
          std::max(a->bottom, b->bottom));
  return TRUE;
}
