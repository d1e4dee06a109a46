// Drawing a picture with one of its colours left out: the pixels of that
// colour take the DC's background colour, the others are copied as they are.
#pragma once

#include "windows.h"

// Draws the whole bitmap at (x, y) of dc with crTransparent transparent;
// nothing for a null (or unusable) bitmap.
void DrawTransparentBitmap(HDC hdc, int x, int y, HBITMAP hBitmap, COLORREF crTransparent);
