// Bitmaps, icons and cursors from the files of ours a script names: pixel
// grids (.grid, described in README) and, for bitmaps, BMP files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "script.h"

namespace rc {

enum class PictureKind { Bitmap, Icon, Cursor };

// The resource bytes of the picture in `path`: a packed DIB for a bitmap;
// for an icon the DIB of twice the height holding the image rows and then
// the mask rows (1 = transparent); for a cursor the same after its hot
// spot's x and y words. Nothing with `error` set on a fault.
std::optional<std::vector<uint8_t>> ReadPicture(const std::string& path, PictureKind kind, Error& error);

}  // namespace rc
