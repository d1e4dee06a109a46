// Drawing a bitmap with one of its colours left transparent. Stands in for
// the shared desktop helper of the same name until that is in common/.
#pragma once

#include "windows.h"

void DrawTransparentBitmap(HDC dc, HBITMAP bitmap, int x, int y, COLORREF transparent);
