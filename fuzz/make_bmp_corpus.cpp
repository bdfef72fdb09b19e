// Writes the seed inputs of bmp_import_fuzz into a directory: each is the two 16-bit numbers
// that choose the live size, then a small BMP file (every bit depth, top-down, run-length
// coded with skipped pixels, every header size, colour masks of many widths, short and
// oversized palettes, and files spoilt the ways a loader must survive).
// Usage: make_bmp_corpus <directory>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/support/bmp_cases.h"
#include "tests/support/bmp_writer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void Put16(Bytes& out, std::uint16_t v) {
  bmp_detail::Put16(out, v);
}
void Put32(Bytes& out, std::uint32_t v) {
  bmp_detail::Put32(out, v);
}

// A picture of `colours` distinct colours laid out in runs, so run-length coding has both
// long runs and single pixels to deal with.
BmpPicture Stripes(int width, int height, int colours) {
  BmpPicture picture{width, height, {}};
  for (int j = 0; j < height; ++j) {
    for (int i = 0; i < width; ++i) {
      const int k = ((i < width / 2 ? 0 : i) + j) % colours;
      picture.pixels.push_back(RGB(static_cast<std::uint8_t>(40 * k + 15),
                                   static_cast<std::uint8_t>(255 - 30 * k),
                                   static_cast<std::uint8_t>(17 * k * k)));
    }
  }
  return picture;
}

// A file with a 40-byte info header, then `tables` (palette or masks), then `data`.
Bytes InfoFile(int width, int height, int bits, std::uint32_t compression, const Bytes& tables,
               const Bytes& data) {
  const std::uint32_t offset = 14 + 40 + static_cast<std::uint32_t>(tables.size());
  Bytes file{'B', 'M'};
  Put32(file, offset + static_cast<std::uint32_t>(data.size()));
  Put32(file, 0);
  Put32(file, offset);
  Put32(file, 40);
  Put32(file, static_cast<std::uint32_t>(width));
  Put32(file, static_cast<std::uint32_t>(height));
  Put16(file, 1);
  Put16(file, static_cast<std::uint16_t>(bits));
  Put32(file, compression);
  Put32(file, static_cast<std::uint32_t>(data.size()));
  Put32(file, 2835);
  Put32(file, 2835);
  Put32(file, bits <= 8 ? std::uint32_t{1} << bits : 0);
  Put32(file, 0);
  file.insert(file.end(), tables.begin(), tables.end());
  file.insert(file.end(), data.begin(), data.end());
  return file;
}

// The palette as RGBQUAD entries: blue, green, red, reserved.
Bytes PaletteBytes(const BmpPicture& picture, int bits) {
  Bytes out;
  for (COLORREF c : BmpPalette(picture, bits)) {
    out.insert(out.end(), {GetBValue(c), GetGValue(c), GetRValue(c), 0});
  }
  return out;
}

std::vector<std::size_t> RowIndices(const BmpPicture& picture, int j, int bits) {
  const std::vector<COLORREF> palette = BmpPalette(picture, bits);
  std::vector<std::size_t> row;
  for (int i = 0; i < picture.width; ++i) {
    row.push_back(bmp_detail::PaletteIndex(palette, picture.At(i, j)));
  }
  return row;
}

// Run-length coded rows, bottom row first: runs of equal pixels as (count, index), a stretch
// of single pixels in absolute mode, a delta on the first row when asked, then end of bitmap.
Bytes Rle8(const BmpPicture& picture, bool withDelta) {
  Bytes out;
  for (int stored = 0; stored < picture.height; ++stored) {
    const std::vector<std::size_t> row = RowIndices(picture, picture.height - 1 - stored, 8);
    std::size_t i = 0;
    if (withDelta && stored == 0) {
      // Skip two pixels to the right; the reader leaves them at index 0.
      out.insert(out.end(), {0, 2, 2, 0});
      i = 2;
    }
    while (i < row.size()) {
      std::size_t run = 1;
      while (i + run < row.size() && row[i + run] == row[i] && run < 255) ++run;
      if (run == 1 && i + 3 <= row.size()) {
        // Absolute mode takes at least three pixels; an odd count is padded to a 16-bit word.
        out.insert(out.end(), {0, 3});
        for (std::size_t k = 0; k < 3; ++k) out.push_back(static_cast<std::uint8_t>(row[i + k]));
        out.push_back(0);
        i += 3;
        continue;
      }
      out.insert(out.end(), {static_cast<std::uint8_t>(run), static_cast<std::uint8_t>(row[i])});
      i += run;
    }
    out.insert(out.end(), {0, 0});
  }
  out.insert(out.end(), {0, 1});
  return out;
}

// The same for 4 bits per pixel: a run alternates the two nibbles of its byte.
Bytes Rle4(const BmpPicture& picture) {
  Bytes out;
  for (int stored = 0; stored < picture.height; ++stored) {
    const std::vector<std::size_t> row = RowIndices(picture, picture.height - 1 - stored, 4);
    std::size_t i = 0;
    while (i < row.size()) {
      std::size_t run = 1;
      while (i + run < row.size() && row[i + run] == row[i] && run < 255) ++run;
      if (run == 1 && i + 4 <= row.size()) {
        out.insert(out.end(), {0, 4});
        out.push_back(static_cast<std::uint8_t>(row[i] << 4 | row[i + 1]));
        out.push_back(static_cast<std::uint8_t>(row[i + 2] << 4 | row[i + 3]));
        i += 4;
        continue;
      }
      out.push_back(static_cast<std::uint8_t>(run));
      out.push_back(static_cast<std::uint8_t>(row[i] << 4 | row[i]));
      i += run;
    }
    out.insert(out.end(), {0, 0});
  }
  out.insert(out.end(), {0, 1});
  return out;
}

// 16 bits per pixel, 5-5-5 without masks or 5-6-5 with BMP_BITFIELDS masks after the header.
Bytes Bmp16(const BmpPicture& picture, bool rgb565) {
  Bytes data;
  const std::size_t rowBytes = BmpRowBytes(picture.width, 16);
  for (int stored = 0; stored < picture.height; ++stored) {
    const int j = picture.height - 1 - stored;
    for (int i = 0; i < picture.width; ++i) {
      const COLORREF c = picture.At(i, j);
      const unsigned r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
      const unsigned v = rgb565 ? (r >> 3) << 11 | (g >> 2) << 5 | b >> 3
                                : (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
      Put16(data, static_cast<std::uint16_t>(v));
    }
    data.resize(data.size() + rowBytes - 2 * static_cast<std::size_t>(picture.width), 0);
  }
  Bytes masks;
  if (rgb565) {
    Put32(masks, 0xF800);
    Put32(masks, 0x07E0);
    Put32(masks, 0x001F);
  }
  return InfoFile(picture.width, picture.height, 16, rgb565 ? BMP_BITFIELDS : BMP_RGB, masks, data);
}

// The oldest header, 12 bytes with 16-bit sizes, and 24 bits per pixel.
Bytes CoreHeader24(const BmpPicture& picture) {
  const std::size_t rowBytes = BmpRowBytes(picture.width, 24);
  Bytes file{'B', 'M'};
  Put32(file, static_cast<std::uint32_t>(14 + 12 + rowBytes * picture.height));
  Put32(file, 0);
  Put32(file, 14 + 12);
  Put32(file, 12);
  Put16(file, static_cast<std::uint16_t>(picture.width));
  Put16(file, static_cast<std::uint16_t>(picture.height));
  Put16(file, 1);
  Put16(file, 24);
  for (int stored = 0; stored < picture.height; ++stored) {
    const int j = picture.height - 1 - stored;
    for (int i = 0; i < picture.width; ++i) {
      const COLORREF c = picture.At(i, j);
      file.insert(file.end(), {GetBValue(c), GetGValue(c), GetRValue(c)});
    }
    file.resize(file.size() + rowBytes - 3 * static_cast<std::size_t>(picture.width), 0);
  }
  return file;
}

// A 108-byte version 4 header, 32 bits per pixel with masks, alpha included, top-down.
Bytes V4Header32(const BmpPicture& picture) {
  Bytes file{'B', 'M'};
  const std::uint32_t offset = 14 + 108;
  Put32(file, offset + 4 * static_cast<std::uint32_t>(picture.pixels.size()));
  Put32(file, 0);
  Put32(file, offset);
  Put32(file, 108);
  Put32(file, static_cast<std::uint32_t>(picture.width));
  Put32(file, static_cast<std::uint32_t>(-picture.height));
  Put16(file, 1);
  Put16(file, 32);
  Put32(file, BMP_BITFIELDS);
  Put32(file, 4 * static_cast<std::uint32_t>(picture.pixels.size()));
  Put32(file, 2835);
  Put32(file, 2835);
  Put32(file, 0);
  Put32(file, 0);
  Put32(file, 0x00FF0000);   // red
  Put32(file, 0x0000FF00);   // green
  Put32(file, 0x000000FF);   // blue
  Put32(file, 0xFF000000);   // alpha
  Put32(file, 0x73524742);   // 'sRGB' colour space
  file.resize(14 + 108, 0);  // end points and gamma, unused for sRGB
  int k = 0;
  for (COLORREF c : picture.pixels) {
    file.insert(file.end(),
                {GetBValue(c), GetGValue(c), GetRValue(c), static_cast<std::uint8_t>(k++ * 37)});
  }
  return file;
}

// A 6 x 3 picture of raw pixel words through colour masks, in a header of the given size.
Bytes Masked(int bits, std::uint32_t infoSize, std::uint32_t compression,
             std::initializer_list<std::uint32_t> masks) {
  BmpLayout layout;
  layout.bitsPerPixel = bits;
  layout.infoSize = infoSize;
  layout.compression = compression;
  std::copy(masks.begin(), masks.end(), layout.masks);
  const Bytes rows = BmpRows(6, 3, bits, BmpRowOrder::BottomUp, [](int i, int j) {
    return j == 0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>((i * 0x2F1B3A7u) ^ (j * 0x1040C03u));
  });
  return BmpFile(layout, 6, 3, rows);
}

// Palette indices (with skipped pixels for run-length coding) under a palette of `entries`.
Bytes Indexed(int bits, std::uint32_t infoSize, std::uint32_t compression, int entries, int width,
              int height, bool skips) {
  BmpLayout layout;
  layout.bitsPerPixel = bits;
  layout.infoSize = infoSize;
  layout.compression = compression;
  for (int k = 0; k < entries; ++k) {
    layout.palette.push_back(RGB(static_cast<std::uint8_t>(k * 53), static_cast<std::uint8_t>(~k),
                                 static_cast<std::uint8_t>(k * 7)));
  }
  const int colours = std::min(entries, 1 << bits);
  std::vector<int> indices;
  for (int k = 0; k < width * height; ++k) {
    const bool skipped = skips && (k % 11 == 4 || k % 11 == 5 || k % 13 == 0);
    indices.push_back(skipped ? BMP_SKIPPED : (k * 5 + k / 7) % colours);
  }
  const Bytes data = compression == BMP_RGB
                         ? BmpRows(width, height, bits, BmpRowOrder::BottomUp,
                                   [&](int i, int j) {
                                     return static_cast<std::uint32_t>(indices[j * width + i]);
                                   })
                         : BmpRle(width, height, bits, indices);
  return BmpFile(layout, width, height, data);
}

Bytes Rle(const BmpPicture& picture, int bits, const Bytes& data) {
  return InfoFile(picture.width, picture.height, bits, bits == 8 ? BMP_RLE8 : BMP_RLE4,
                  PaletteBytes(picture, bits), data);
}

struct Seed {
  std::string name;
  int liveWidth;
  int liveHeight;
  Bytes file;
};

bool Write(const std::string& dir, const Seed& seed) {
  Bytes input;
  Put16(input, static_cast<std::uint16_t>(seed.liveWidth - 1));
  Put16(input, static_cast<std::uint16_t>(seed.liveHeight - 1));
  input.insert(input.end(), seed.file.begin(), seed.file.end());
  return SaveBmpFile(dir + "/" + seed.name, input);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <directory>\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  const BmpPicture two = Stripes(9, 3, 2);
  const BmpPicture sixteen = Stripes(11, 4, 16);
  const BmpPicture many = Stripes(6, 5, 40);
  const BmpPicture single = Stripes(1, 1, 1);
  const Bytes rgb24 = BmpBytes(many, 24);

  const std::vector<Seed> seeds = {
      {"bpp1", 372, 297, BmpBytes(two, 1)},
      {"bpp4", 372, 297, BmpBytes(sixteen, 4)},
      {"bpp8-top-down", 10, 4, BmpBytes(sixteen, 8, BmpRowOrder::TopDown)},
      {"bpp16-555", 372, 297, Bmp16(many, false)},
      {"bpp16-565-bitfields", 5, 5, Bmp16(many, true)},
      {"bpp24", 7, 6, rgb24},
      {"bpp24-top-down-clipped", 3, 2, BmpBytes(many, 24, BmpRowOrder::TopDown)},
      {"bpp24-single-pixel", 372, 297, BmpBytes(single, 24)},
      {"bpp24-core-header", 1, 310, CoreHeader24(many)},
      {"bpp32", 380, 310, BmpBytes(many, 32)},
      {"bpp32-v4-alpha-top-down", 6, 5, V4Header32(many)},
      {"rle8", 372, 297, Rle(sixteen, 8, Rle8(sixteen, false))},
      {"rle8-delta", 4, 3, Rle(sixteen, 8, Rle8(sixteen, true))},
      {"rle4", 372, 297, Rle(sixteen, 4, Rle4(sixteen))},
      {"bpp16-3-10-3", 5, 3, Masked(16, 40, BMP_BITFIELDS, {0xE000, 0x1FF8, 0x0007})},
      {"bpp16-4444-v3-header", 372, 297, Masked(16, 56, BMP_BITFIELDS, {0xF00, 0xF0, 0xF, 0xF000})},
      {"bpp16-565-v2-header", 372, 297, Masked(16, 52, BMP_BITFIELDS, {0xF800, 0x7E0, 0x1F})},
      {"bpp32-10-10-10-2-v5-header", 372, 297,
       Masked(32, 124, BMP_BITFIELDS, {0x3FF00000, 0xFFC00, 0x3FF, 0xC0000000})},
      {"bpp32-11-11-10-alpha-bitfields", 4, 2,
       Masked(32, 40, BMP_ALPHABITFIELDS, {0xFFE00000, 0x1FFC00, 0x3FF, 0})},
      {"bpp2", 372, 297, Indexed(2, 40, BMP_RGB, 4, 13, 3, false)},
      {"bpp8-core-header-short-palette", 372, 297, Indexed(8, 12, BMP_RGB, 20, 7, 3, false)},
      {"bpp4-os2-16-byte-header", 372, 297, Indexed(4, 16, BMP_RGB, 16, 9, 2, false)},
      {"bpp4-oversized-palette", 372, 297, Indexed(4, 40, BMP_RGB, 19, 9, 2, false)},
      {"rle8-skips", 372, 297, Indexed(8, 40, BMP_RLE8, 20, 15, 5, true)},
      {"rle4-skips", 372, 297, Indexed(4, 40, BMP_RLE4, 16, 15, 5, true)},
      {"broken-truncated", 372, 297, TruncatedBmp(rgb24, rgb24.size() - 20)},
      {"broken-header-only", 372, 297, TruncatedBmp(rgb24, 30)},
      {"broken-magic", 372, 297, BmpWithBadMagic(rgb24)},
      {"broken-zero-width", 372, 297, BmpWithClaimedSize(rgb24, 0, 5)},
      {"broken-negative-width", 372, 297, BmpWithClaimedSize(rgb24, -6, 5)},
      {"broken-huge", 372, 297, BmpWithClaimedSize(rgb24, 100000, 100000)},
      {"broken-largest", 372, 297, BmpWithClaimedSize(rgb24, INT32_MAX, INT32_MAX)},
      {"broken-min-height", 372, 297, BmpWithClaimedSize(rgb24, 6, INT32_MIN)},
      {"broken-taller-than-data", 372, 297, BmpWithClaimedSize(rgb24, 6, 300)},
  };
  // Every file of the window tests' case table too, in the default field.
  std::vector<Seed> all = seeds;
  for (const BmpCase& c : BmpCases()) all.push_back({"table-" + c.name, 372, 297, c.file});
  for (const Seed& seed : all) {
    if (!Write(dir, seed)) {
      std::fprintf(stderr, "cannot write %s/%s\n", dir.c_str(), seed.name.c_str());
      return 1;
    }
  }
  std::printf("%zu seeds written to %s\n", all.size(), dir.c_str());
  return 0;
}
