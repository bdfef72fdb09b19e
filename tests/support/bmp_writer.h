// Writes Windows bitmap (BMP) files for test fixtures: uncompressed, 1, 4 or 8 bits per pixel
// with a palette, or 24 and 32 bits per pixel, bottom-up or top-down, from a picture of cell
// colours (red in the low byte). Also spoils written files the ways a loader must refuse.
// BmpFile writes the rarer variants from raw stored values: every header size, short and
// oversized palettes, colour masks, 2 and 16 bits per pixel, and run-length coded rows.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/window_types.h"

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

// ---- The rarer variants, written from raw stored values ----

constexpr std::uint32_t BMP_RGB = 0, BMP_RLE8 = 1, BMP_RLE4 = 2, BMP_BITFIELDS = 3, BMP_JPEG = 4,
                        BMP_PNG = 5, BMP_ALPHABITFIELDS = 6;

// How a file is laid out around its pixel data. The masks are written inside a header of 52
// bytes or more, and after a 40-byte one when the compression asks for them (three for bit
// fields, four for alpha bit fields). The palette is written as given, whatever its length,
// with 3-byte entries after a 12-byte header and 4-byte ones otherwise.
struct BmpLayout {
  int bitsPerPixel = 24;
  std::uint32_t infoSize = 40;  // 12, 16, 40, 52, 56, 64, 108 or 124
  std::uint32_t compression = BMP_RGB;
  BmpRowOrder order = BmpRowOrder::BottomUp;
  std::uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
  std::vector<COLORREF> palette = {};
  // The colours-used field; -1 writes the palette's length. A 12-byte header has no such field.
  std::int64_t coloursUsed = -1;
};

// The stored rows of a width x height picture, padded to 32-bit words, from each pixel's raw
// value: a palette index up to 8 bits per pixel (the leftmost pixel in the high bits), else the
// little-endian pixel word (for 24 bits: blue, green, red).
inline std::vector<std::uint8_t> BmpRows(int width, int height, int bitsPerPixel, BmpRowOrder order,
                                         const std::function<std::uint32_t(int i, int j)>& value) {
  const std::size_t rowBytes = BmpRowBytes(width, bitsPerPixel);
  std::vector<std::uint8_t> out(rowBytes * height, 0);
  for (int stored = 0; stored < height; ++stored) {
    const int j = order == BmpRowOrder::TopDown ? stored : height - 1 - stored;
    std::uint8_t* row = out.data() + rowBytes * stored;
    for (int i = 0; i < width; ++i) {
      const std::uint32_t v = value(i, j);
      if (bitsPerPixel <= 8) {
        const std::size_t bit = static_cast<std::size_t>(i) * bitsPerPixel;
        const int shift = 8 - bitsPerPixel - static_cast<int>(bit % 8);
        row[bit / 8] |= static_cast<std::uint8_t>(v << shift);
      } else {
        for (int k = 0; k < bitsPerPixel / 8; ++k) {
          row[static_cast<std::size_t>(i) * (bitsPerPixel / 8) + k] =
              static_cast<std::uint8_t>(v >> (8 * k));
        }
      }
    }
  }
  return out;
}

// A whole file: file header, information header of the layout's size, masks, palette, then
// `data` (stored rows or a run-length stream) where the file header's pixel offset points.
inline std::vector<std::uint8_t> BmpFile(const BmpLayout& layout, int width, int height,
                                         const std::vector<std::uint8_t>& data) {
  using namespace bmp_detail;
  const bool core = layout.infoSize == 12;
  const bool masksAfter = layout.infoSize == 40 && (layout.compression == BMP_BITFIELDS ||
                                                    layout.compression == BMP_ALPHABITFIELDS);
  const std::size_t maskBytes = masksAfter ? (layout.compression == BMP_BITFIELDS ? 12 : 16) : 0;
  const std::size_t entryBytes = core ? 3 : 4;
  const std::size_t pixelOffset =
      BMP_FILE_HEADER_SIZE + layout.infoSize + maskBytes + entryBytes * layout.palette.size();
  std::vector<std::uint8_t> out{'B', 'M'};
  Put32(out, static_cast<std::uint32_t>(pixelOffset + data.size()));
  Put32(out, 0);
  Put32(out, static_cast<std::uint32_t>(pixelOffset));
  Put32(out, layout.infoSize);
  const std::int32_t storedHeight = layout.order == BmpRowOrder::TopDown ? -height : height;
  if (core) {
    Put16(out, static_cast<std::uint16_t>(width));
    Put16(out, static_cast<std::uint16_t>(storedHeight));
  } else {
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(storedHeight));
  }
  Put16(out, 1);
  Put16(out, static_cast<std::uint16_t>(layout.bitsPerPixel));
  if (layout.infoSize >= 40) {
    Put32(out, layout.compression);
    Put32(out, static_cast<std::uint32_t>(data.size()));
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, static_cast<std::uint32_t>(layout.coloursUsed < 0 ? layout.palette.size()
                                                                 : layout.coloursUsed));
    Put32(out, 0);
    // Three masks (red, green, blue) in a 52-byte header, four from 56 bytes on.
    const bool inHeader = layout.infoSize >= 52 && layout.infoSize != 64;
    const std::size_t masks = masksAfter ? maskBytes / 4
                              : inHeader ? (layout.infoSize == 52 ? 3 : 4)
                                         : 0;
    for (std::size_t k = 0; k < masks; ++k) Put32(out, layout.masks[k]);
    if (layout.infoSize >= 108) Put32(out, 0x73524742);  // 'sRGB': no end points or gamma
  }
  // The rest of a longer header (colour space details, OS/2 fields) stays zero.
  out.resize(std::max(out.size(), BMP_FILE_HEADER_SIZE + layout.infoSize + maskBytes), 0);
  for (COLORREF c : layout.palette) {
    out.insert(out.end(), {GetBValue(c), GetGValue(c), GetRValue(c)});
    if (!core) out.push_back(0);
  }
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

// A pixel that a run-length coded picture skips with a delta or an end-of-line code.
constexpr int BMP_SKIPPED = -1;

// Run-length codes (8 or 4 bits per pixel) for width x height palette indices given top row
// first, stored bottom-up. Runs of one index become (count, index) pairs, other stretches of
// three or more pixels absolute mode; skipped pixels are passed over with a delta in the row,
// a delta that also moves down, or an end-of-line code (then a delta if the next drawn pixel is
// not at the start of a row); the data ends with end of bitmap.
inline std::vector<std::uint8_t> BmpRle(int width, int height, int bitsPerPixel,
                                        const std::vector<int>& indices) {
  std::vector<std::uint8_t> out;
  const auto at = [&](int x, int stored) {
    return indices[static_cast<std::size_t>(height - 1 - stored) * width + x];
  };
  const auto delta = [&](int dx, int dy) {
    while (dx > 0 || dy > 0) {
      const int sx = std::min(dx, 255), sy = std::min(dy, 255);
      out.insert(out.end(), {0, 2, static_cast<std::uint8_t>(sx), static_cast<std::uint8_t>(sy)});
      dx -= sx;
      dy -= sy;
    }
  };
  int x = 0, s = 0;
  while (true) {
    // Find the next drawn pixel in stored order.
    int nx = x, ns = s;
    while (ns < height && at(nx, ns) == BMP_SKIPPED) {
      if (++nx == width) nx = 0, ++ns;
    }
    if (ns == height) break;
    if (ns > s && nx < x) {
      out.insert(out.end(), {0, 0});
      x = 0;
      ++s;
    }
    delta(nx - x, ns - s);
    x = nx;
    s = ns;
    // The stretch of drawn pixels from here to the row's end or the next skipped one.
    int end = x;
    while (end < width && at(end, s) != BMP_SKIPPED) ++end;
    while (x < end) {
      int run = 1;
      while (x + run < end && at(x + run, s) == at(x, s) && run < 255) ++run;
      if (run == 1 && end - x >= 3) {
        // Absolute mode up to the next pair of equal pixels; its data is padded to 16 bits.
        int n = 1;
        while (x + n < end && n < 255 && !(x + n + 1 < end && at(x + n, s) == at(x + n + 1, s))) {
          ++n;
        }
        n = std::max(n, 3);
        out.insert(out.end(), {0, static_cast<std::uint8_t>(n)});
        std::vector<std::uint8_t> bytes;
        for (int k = 0; k < n; ++k) {
          const auto v = static_cast<std::uint8_t>(at(x + k, s));
          if (bitsPerPixel == 8) {
            bytes.push_back(v);
          } else if (k % 2 == 0) {
            bytes.push_back(static_cast<std::uint8_t>(v << 4));
          } else {
            bytes.back() |= v;
          }
        }
        if (bytes.size() % 2 != 0) bytes.push_back(0);
        out.insert(out.end(), bytes.begin(), bytes.end());
        x += n;
        continue;
      }
      const auto v = static_cast<std::uint8_t>(at(x, s));
      out.insert(out.end(), {static_cast<std::uint8_t>(run),
                             static_cast<std::uint8_t>(bitsPerPixel == 8 ? v : (v << 4 | v))});
      x += run;
    }
    if (x == width) {
      out.insert(out.end(), {0, 0});
      x = 0;
      ++s;
    }
  }
  out.insert(out.end(), {0, 1});
  return out;
}
