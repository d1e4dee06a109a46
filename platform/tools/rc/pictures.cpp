// BITMAP, ICON and CURSOR statements, and reading BMP files into packed DIBs.
#include "pictures.h"

#include <strings.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "parser.h"

namespace rc {

// Turns the picture file a statement names into the resource's bytes. Parser::Picture reads the
// options and the file name, has the preprocessor find the file, and passes the path to
// ReadPicture, which picks a reader by the extension. ReadBmp checks the header fields before it
// computes sizes from them, then cuts out the DIB.
std::optional<std::vector<uint8_t>> ReadGrid(const std::string& path, PictureKind kind, Error& error);

namespace {

// Puts the bytes together low byte first, whatever the host's order; the caller makes sure that
// four bytes exist at `at`.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t Le16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

// A BMP file is its file header and a DIB; the DIB must hold its bits right
// after the colour table, as a packed DIB does.
std::optional<std::vector<uint8_t>> ReadBmp(const std::string& path, Error& error) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto fail = [&](const std::string& what) {
    error = Error{Location{path, 1}, "expected " + what};
    return std::nullopt;
  };
  // Comes before the fixed-offset reads, the last of which ends at byte 50. A file that could not
  // be opened is empty and fails here too.
  if (b.size() < 14 + 40 || b[0] != 'B' || b[1] != 'M') return fail("a BMP file");
  uint32_t offset = Le32(b, 10), header = Le32(b, 14);
  if (header != 40) return fail("a BMP file with a 40-byte information header");
  int32_t width = int32_t(Le32(b, 18)), height = int32_t(Le32(b, 22));
  uint16_t bits = Le16(b, 28);
  uint32_t compression = Le32(b, 30), used = Le32(b, 46);
  if (width <= 0 || height == 0 || width > 4096 || height > 4096 || height < -4096) return fail("a BMP file of a sensible size");
  if (compression != 0 || (bits != 1 && bits != 4 && bits != 8 && bits != 24)) return fail("an uncompressed BMP file of 1, 4, 8 or 24 bits a pixel");
  // A count of 0 stands for the full table at up to 8 bits: 16 colours at 4 bits, 256 at 8.
  uint32_t colours = bits <= 8 ? (used ? used : 1u << bits) : used;
  // Rows are padded to four bytes: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32 = 8 words,
  // so 32 bytes.
  uint64_t stride = (uint64_t(width) * bits + 31) / 32 * 4;
  // A negative height marks rows stored top down; the count is its absolute value.
  uint64_t rows = uint64_t(height < 0 ? -height : height);
  // With 16 colours the bits must start at 14 + 40 + 64 = 118.
  if (offset != 14 + 40 + colours * 4) return fail("a BMP file with its bits right after the colour table");
  if (b.size() < offset + stride * rows) return fail("a BMP file with all its rows");
  // Drops the 14-byte file header and whatever follows the last row.
  return std::vector<uint8_t>(b.begin() + 14, b.begin() + offset + stride * rows);
}

}  // namespace

std::optional<std::vector<uint8_t>> ReadPicture(const std::string& path, PictureKind kind, Error& error) {
  std::string ext = std::filesystem::path(path).extension().string();
  if (strcasecmp(ext.c_str(), ".grid") == 0) return ReadGrid(path, kind, error);
  if (strcasecmp(ext.c_str(), ".bmp") == 0 && kind == PictureKind::Bitmap) return ReadBmp(path, error);
  error = Error{Location{path, 0}, kind == PictureKind::Bitmap ? "expected a pixel grid (.grid) or a BMP file"
                                                               : "expected a pixel grid (.grid) file"};
  return std::nullopt;
}

bool Parser::Picture(Resource& res, uint16_t type) {
  res.flags = MemoryOptions(res.flags);
  // The name's own token gives the place, so a script that is included finds pictures beside
  // itself first.
  Location where = Here();
  auto name = String("the file name in quotes");
  if (!name) return false;
  auto path = pre_.Resolve(*name, where.file, true);
  if (!path) {
    error_ = Error{where, "cannot find the file " + *name};
    return false;
  }
  files_.push_back(*path);
  PictureKind kind = type == kTypeBitmap ? PictureKind::Bitmap
                     : type == kTypeIcon ? PictureKind::Icon
                                         : PictureKind::Cursor;
  auto bytes = ReadPicture(*path, kind, error_);
  if (!bytes) return false;
  res.bytes = std::move(*bytes);
  return true;
}

}  // namespace rc
