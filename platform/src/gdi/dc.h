// Device contexts, and the contract by which USER makes window DCs.
//
// A DC is a surface, an origin and a clip: logical (x, y) is the surface's
// pixel (origin.x + x, origin.y + y), and nothing is drawn outside the clip
// rectangles (surface co-ordinates). A memory DC's surface is the bitmap
// selected into it, clipped to its size; the screen DC (CreateDC("DISPLAY"))
// clips to the screen. USER makes window and client DCs with
// CreateWindowDC, giving the origin and the visible region it computed; for
// a CS_OWNDC window it keeps the DC and changes its clip with SetDCClip when
// the window moves or is covered. GetDC, ReleaseDC, GetWindowDC and
// BeginPaint belong to USER and use these calls. A third kind of surface (a
// printer's page) fits the same DC: its own surface, origin and clip.
#pragma once

#include <memory>
#include <vector>

#include "gdi/surface.h"
#include "win/types.h"

namespace win16::gdi {

enum class DCKind { kScreen, kWindow, kMemory, kPrinter };

// USER's calls. clip is in screen co-ordinates; an empty list clips
// everything away. An own DC is not reset by ResetDCAttributes' callers.
HDC CreateWindowDC(HWND hwnd, POINT origin, const std::vector<RECT>& clip, bool own_dc);
BOOL SetDCClip(HDC hdc, POINT origin, const std::vector<RECT>& clip);
// Back to a fresh DC's pens, brush, font and colours (a common DC handed out again).
void ResetDCAttributes(HDC hdc);
HWND DCWindow(HDC hdc);  // 0 for a DC of no window
bool IsDC(HDC hdc);

}  // namespace win16::gdi
