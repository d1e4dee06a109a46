// Icons as Windows draws them: an AND mask and an XOR image of one size.
// The resource loader (and USER's system icons) make them here; DrawIcon
// puts one on a DC: the destination ANDed with the mask, then XORed with
// the image, so mask 1 with image black is transparent and mask 1 with
// image white inverts.
#pragma once

#include <vector>

#include "win/gdi.h"

namespace win16::gdi {

// and_mask: width * height values, non-zero where the screen shows through;
// xor_image: width * height colours, rows top down. 0 when the sizes are wrong.
HICON CreateIconObject(int width, int height, const std::vector<BYTE>& and_mask,
                       const std::vector<COLORREF>& xor_image);
BOOL DestroyIconObject(HICON icon);
// The size of an icon, false when the handle is none.
bool IconSize(HICON icon, int* width, int* height);

}  // namespace win16::gdi
