// Writes Windows bitmap (BMP) files for test fixtures: uncompressed, 1, 4 or 8 bits per pixel
// with a palette, or 24 and 32 bits per pixel, bottom-up or top-down, from a picture of cell
// colours (red in the low byte). Also spoils written files the ways a loader must refuse.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/afx_types.h"

// A picture as the program sees one: width x height colours in rows from the top.
struct BmpPicture {
  int width = 0;
  int height = 0;
  std::vector<COLORREF> pixels;

  COLORREF At(int i, int j) const { return pixels[static_cast<std::size_t>(j) * width + i]; }
};

enum class BmpRowOrder { BottomUp, TopDown };

// Where the fields a test may want to spoil lie in the file.
constexpr std::size_t BMP_FILE_HEADER_SIZE = 14;
constexpr std::size_t BMP_INFO_HEADER_SIZE = 40;
constexpr std::size_t BMP_WIDTH_OFFSET = 18;
constexpr std::size_t BMP_HEIGHT_OFFSET = 22;

// Every stored row is padded to a whole number of 32-bit words.
inline std::size_t BmpRowBytes(int width, int bitsPerPixel) {
  return (static_cast<std::size_t>(width) * bitsPerPixel + 31) / 32 * 4;
}

// The palette of a picture written with 1, 4 or 8 bits per pixel: its colours in order of first
// appearance (top row first), then black up to the full 2^bits entries.
inline std::vector<COLORREF> BmpPalette(const BmpPicture& picture, int bitsPerPixel) {
  const std::size_t size = std::size_t{1} << bitsPerPixel;
  std::vector<COLORREF> palette;
  for (COLORREF c : picture.pixels) {
    bool known = false;
    for (COLORREF p : palette) known = known || p == (c & 0xFFFFFFu);
    if (!known) palette.push_back(c & 0xFFFFFFu);
  }
  if (palette.size() > size) {
    throw std::invalid_argument("more colours than " + std::to_string(bitsPerPixel) +
                                " bits per pixel can index");
  }
  palette.resize(size, 0);
  return palette;
}

namespace bmp_detail {

inline void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

inline void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

inline void Patch32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) out.at(at + k) = static_cast<std::uint8_t>(v >> (8 * k));
}

inline std::size_t PaletteIndex(const std::vector<COLORREF>& palette, COLORREF c) {
  for (std::size_t k = 0; k < palette.size(); ++k) {
    if (palette[k] == (c & 0xFFFFFFu)) return k;
  }
  throw std::logic_error("colour missing from the palette");
}

// One picture row in its stored form, padding included.
inline std::vector<std::uint8_t> Row(const BmpPicture& picture, int j, int bitsPerPixel,
                                     const std::vector<COLORREF>& palette) {
  std::vector<std::uint8_t> row(BmpRowBytes(picture.width, bitsPerPixel), 0);
  for (int i = 0; i < picture.width; ++i) {
    const COLORREF c = picture.At(i, j);
    const std::uint8_t r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    switch (bitsPerPixel) {
      case 1:
      case 4:
      case 8: {
        // The leftmost pixel takes the most significant bits of its byte.
        const std::size_t bit = static_cast<std::size_t>(i) * bitsPerPixel;
        const int shift = 8 - bitsPerPixel - static_cast<int>(bit % 8);
        row[bit / 8] |= static_cast<std::uint8_t>(PaletteIndex(palette, c) << shift);
        break;
      }
      case 24:
        row[3 * i] = b;
        row[3 * i + 1] = g;
        row[3 * i + 2] = r;
        break;
      case 32:
        // The fourth byte of an uncompressed 32-bit pixel is unused and stays 0.
        row[4 * i] = b;
        row[4 * i + 1] = g;
        row[4 * i + 2] = r;
        break;
    }
  }
  return row;
}

}  // namespace bmp_detail

// The bytes of an uncompressed BMP file of the picture: a 14-byte file header, a 40-byte info
// header, the palette for 8 bits per pixel and fewer, then the rows.
inline std::vector<std::uint8_t> BmpBytes(const BmpPicture& picture, int bitsPerPixel,
                                          BmpRowOrder order = BmpRowOrder::BottomUp) {
  using namespace bmp_detail;
  if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 24 &&
      bitsPerPixel != 32) {
    throw std::invalid_argument("unsupported bits per pixel");
  }
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.pixels.size() != static_cast<std::size_t>(picture.width) * picture.height) {
    throw std::invalid_argument("the picture needs width x height pixels");
  }
  const std::vector<COLORREF> palette =
      bitsPerPixel <= 8 ? BmpPalette(picture, bitsPerPixel) : std::vector<COLORREF>{};
  const std::size_t rowBytes = BmpRowBytes(picture.width, bitsPerPixel);
  const std::size_t imageBytes = rowBytes * picture.height;
  const std::size_t pixelOffset = BMP_FILE_HEADER_SIZE + BMP_INFO_HEADER_SIZE + 4 * palette.size();

  std::vector<std::uint8_t> out;
  out.reserve(pixelOffset + imageBytes);
  // BITMAPFILEHEADER
  out.push_back('B');
  out.push_back('M');
  Put32(out, static_cast<std::uint32_t>(pixelOffset + imageBytes));
  Put16(out, 0);
  Put16(out, 0);
  Put32(out, static_cast<std::uint32_t>(pixelOffset));
  // BITMAPINFOHEADER; a negative height means the first stored row is the top one.
  Put32(out, static_cast<std::uint32_t>(BMP_INFO_HEADER_SIZE));
  Put32(out, static_cast<std::uint32_t>(picture.width));
  const std::int32_t height = order == BmpRowOrder::TopDown ? -picture.height : picture.height;
  Put32(out, static_cast<std::uint32_t>(height));
  Put16(out, 1);
  Put16(out, static_cast<std::uint16_t>(bitsPerPixel));
  Put32(out, 0);  // BI_RGB, no compression
  Put32(out, static_cast<std::uint32_t>(imageBytes));
  Put32(out, 2835);  // 72 dots per inch, in pixels per metre
  Put32(out, 2835);
  Put32(out, static_cast<std::uint32_t>(palette.size()));
  Put32(out, 0);
  // RGBQUAD entries: blue, green, red, reserved.
  for (COLORREF c : palette) {
    out.push_back(GetBValue(c));
    out.push_back(GetGValue(c));
    out.push_back(GetRValue(c));
    out.push_back(0);
  }
  for (int stored = 0; stored < picture.height; ++stored) {
    const int j = order == BmpRowOrder::TopDown ? stored : picture.height - 1 - stored;
    const std::vector<std::uint8_t> row = Row(picture, j, bitsPerPixel, palette);
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

// Writes bytes to a file; false when the file cannot be written.
inline bool SaveBmpFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

// The first `length` bytes of a file, as a write cut short leaves it.
inline std::vector<std::uint8_t> TruncatedBmp(std::vector<std::uint8_t> file, std::size_t length) {
  if (length < file.size()) file.resize(length);
  return file;
}

// A file whose first two bytes are not "BM".
inline std::vector<std::uint8_t> BmpWithBadMagic(std::vector<std::uint8_t> file) {
  file.at(0) = 'X';
  file.at(1) = 'Y';
  return file;
}

// A file whose header claims another width and height (0, negative or huge) while the rest,
// the pixel data included, stays as written.
inline std::vector<std::uint8_t> BmpWithClaimedSize(std::vector<std::uint8_t> file,
                                                    std::int32_t width, std::int32_t height) {
  bmp_detail::Patch32(file, BMP_WIDTH_OFFSET, static_cast<std::uint32_t>(width));
  bmp_detail::Patch32(file, BMP_HEIGHT_OFFSET, static_cast<std::uint32_t>(height));
  return file;
}
