// Text drawing shared by ExtTextOut and DrawText.
#pragma once

#include "gdi/objects.h"

namespace win16::gdi {

// Draws a run of text with its top-left at logical (x, y), as ExtTextOut
// does; characters underline_from..underline_to-1 are underlined. Returns
// the run's width.
int DrawTextRun(DC& dc, int x, int y, UINT options, const RECT* rect, const char* text, int count,
                const int* widths, int underline_from, int underline_to);
int TextWidthIn(const DC& dc, const char* text, int count);
int TextHeightIn(const DC& dc);

}  // namespace win16::gdi
