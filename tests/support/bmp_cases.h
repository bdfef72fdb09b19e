// One table of BMP files, each with the picture it must decode to or the reason it must be
// refused for. The unit tests run it against the decoder, the window tests of each layer (Qt
// and Win32) through that layer's file loading, so every layer reads every variant the same
// way, to the last level of every channel and word for word in its refusals.
#pragma once

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/bmp_writer.h"

// The limit the program's import passes.
constexpr std::int64_t BMP_CASE_MAX_PIXELS = 64'000'000;
// The largest file that every layer reads as a picture, 65 MiB, and its refusal of a larger one.
constexpr std::int64_t BMP_CASE_MAX_FILE_BYTES = 68157440;
inline const char* const BMP_CASE_TOO_LARGE_FILE =
    "it is larger than 65 MiB, the largest file that is read as a picture";
// The refusal of bytes that are no picture of a format that is read.
inline const char* const NOT_A_PICTURE = "it is not a BMP, PNG, JPEG or GIF picture";

struct BmpCase {
  std::string name;
  std::vector<std::uint8_t> file;
  // What must come back: a picture (reason empty) or a refusal with exactly this reason.
  BmpPicture expected;
  std::string reason;
};

// Test failures name the case rather than dump its bytes.
inline void PrintTo(const BmpCase& c, std::ostream* os) {
  *os << c.name;
}

namespace bmp_cases {

// One colour channel of a mask: its shift and width in bits.
struct Channel {
  int shift;
  int bits;
  std::uint32_t Max() const { return static_cast<std::uint32_t>((std::uint64_t{1} << bits) - 1); }
  std::uint32_t Mask() const { return Max() << shift; }
  // A level of the channel as an 8-bit value, rounded to the nearest.
  std::uint8_t Eight(std::uint32_t level) const {
    return static_cast<std::uint8_t>(std::lround(level * 255.0 / Max()));
  }
};

// A 17 x 3 picture in raw channel levels: a white row, a gradient with red rising, green falling
// and blue in the middle, then single channels at their top level over black. The alpha channel,
// where there is one, holds changing values that must not show.
inline BmpCase Masked(const std::string& name, BmpLayout layout, Channel r, Channel g, Channel b,
                      Channel a = {0, 0}) {
  constexpr int W = 17, H = 3;
  const auto levels = [&](int i, int j, std::uint32_t out[3]) {
    const Channel ch[3] = {r, g, b};
    for (int c = 0; c < 3; ++c) {
      const std::uint32_t max = ch[c].Max();
      if (j == 0) out[c] = max;
      if (j == 1) {
        const std::uint64_t up = std::uint64_t{max} * i / (W - 1);
        out[c] = static_cast<std::uint32_t>(c == 0 ? up : c == 1 ? max - up : max / 2);
      }
      if (j == 2) out[c] = i % 4 == c ? max : 0;
    }
  };
  if (layout.compression != BMP_RGB) {
    layout.masks[0] = r.Mask();
    layout.masks[1] = g.Mask();
    layout.masks[2] = b.Mask();
    layout.masks[3] = a.bits > 0 ? a.Mask() : 0;
  }
  BmpCase c{name, {}, BmpPicture{W, H, {}}, ""};
  for (int j = 0; j < H; ++j) {
    for (int i = 0; i < W; ++i) {
      std::uint32_t l[3];
      levels(i, j, l);
      c.expected.pixels.push_back(RGB(r.Eight(l[0]), g.Eight(l[1]), b.Eight(l[2])));
    }
  }
  const std::vector<std::uint8_t> rows =
      BmpRows(W, H, layout.bitsPerPixel, layout.order, [&](int i, int j) {
        std::uint32_t l[3];
        levels(i, j, l);
        std::uint32_t v = l[0] << r.shift | l[1] << g.shift | l[2] << b.shift;
        if (a.bits > 0) v |= (static_cast<std::uint32_t>(i * 7 + j) & a.Max()) << a.shift;
        return v;
      });
  c.file = BmpFile(layout, W, H, rows);
  return c;
}

// A picture of palette indices: `palette` as written, `colours` as the decoder must see them
// (the first 2^bits entries), an index past the palette's end showing black.
inline BmpCase Indexed(const std::string& name, const BmpLayout& layout, int width, int height,
                       const std::vector<int>& indices) {
  BmpCase c{name, {}, BmpPicture{width, height, {}}, ""};
  const std::size_t usable =
      std::min<std::size_t>(layout.palette.size(), std::size_t{1} << layout.bitsPerPixel);
  for (int k : indices) {
    const bool skipped = k == BMP_SKIPPED;
    const std::size_t index = skipped ? 0 : static_cast<std::size_t>(k);
    c.expected.pixels.push_back(index < usable ? layout.palette[index] : 0);
  }
  const auto at = [&](int i, int j) {
    return static_cast<std::uint32_t>(indices[static_cast<std::size_t>(j) * width + i]);
  };
  std::vector<std::uint8_t> data;
  if (layout.compression == BMP_RLE8 || layout.compression == BMP_RLE4) {
    data = BmpRle(width, height, layout.bitsPerPixel, indices);
  } else {
    data = BmpRows(width, height, layout.bitsPerPixel, layout.order, at);
  }
  c.file = BmpFile(layout, width, height, data);
  return c;
}

inline std::vector<COLORREF> Palette(int entries) {
  std::vector<COLORREF> p;
  for (int k = 0; k < entries; ++k) {
    p.push_back(RGB(static_cast<std::uint8_t>(k * 37 + 11), static_cast<std::uint8_t>(255 - k),
                    static_cast<std::uint8_t>(k * k % 251)));
  }
  return p;
}

inline std::vector<int> Ramp(int count, int modulo) {
  std::vector<int> v;
  for (int k = 0; k < count; ++k) v.push_back((k * 7 + k / 5) % modulo);
  return v;
}

inline BmpCase Refused(const std::string& name, std::vector<std::uint8_t> file,
                       const std::string& reason) {
  return BmpCase{name, std::move(file), {}, reason};
}

// A 7 x 4 picture of every colour at depths without a palette, as many colours as fit with one.
inline BmpPicture Plain(int bits) {
  BmpPicture p{7, 4, {}};
  for (int k = 0; k < 28; ++k) {
    const int n = bits <= 8 ? k % (1 << bits) : k;
    p.pixels.push_back(RGB(static_cast<std::uint8_t>(9 * n + 3), static_cast<std::uint8_t>(250 - n),
                           static_cast<std::uint8_t>(n * n)));
  }
  return p;
}

}  // namespace bmp_cases

inline std::vector<BmpCase> BmpCases() {
  using namespace bmp_cases;
  const std::string tooShort = "the file ends before its picture does";
  std::vector<BmpCase> cases;

  // The variants that every reader shows, in both row orders.
  for (int bits : {1, 4, 8, 24, 32}) {
    for (BmpRowOrder order : {BmpRowOrder::BottomUp, BmpRowOrder::TopDown}) {
      const BmpPicture p = Plain(bits);
      cases.push_back(
          {std::to_string(bits) + "bpp" + (order == BmpRowOrder::TopDown ? "TopDown" : "BottomUp"),
           BmpBytes(p, bits, order), p, ""});
    }
  }

  // Channels narrower than 8 bits reach the full range; wider ones are rounded down to 8 bits.
  BmpLayout l16{.bitsPerPixel = 16};
  cases.push_back(Masked("Rgb555", l16, {10, 5}, {5, 5}, {0, 5}));
  l16.compression = BMP_BITFIELDS;
  cases.push_back(Masked("Rgb565", l16, {11, 5}, {5, 6}, {0, 5}));
  cases.push_back(Masked("Rgb3103", l16, {13, 3}, {3, 10}, {0, 3}));
  cases.push_back(Masked("Rgb1924", l16, {11, 1}, {2, 9}, {0, 2}, {12, 4}));
  l16.infoSize = 52;
  {
    // Every level of a 5-6-5 pixel, each rounded to the nearest 8-bit value.
    const Channel r{11, 5}, g{5, 6}, b{0, 5};
    BmpLayout every = l16;
    every.masks[0] = r.Mask();
    every.masks[1] = g.Mask();
    every.masks[2] = b.Mask();
    BmpCase c{"Rgb565EveryLevel", {}, BmpPicture{64, 1, {}}, ""};
    for (std::uint32_t i = 0; i < 64; ++i) {
      c.expected.pixels.push_back(RGB(r.Eight(i % 32), g.Eight(i), b.Eight(31 - i % 32)));
    }
    c.file = BmpFile(every, 64, 1, BmpRows(64, 1, 16, BmpRowOrder::BottomUp, [](int i, int) {
                       const auto u = static_cast<std::uint32_t>(i);
                       return (u % 32) << 11 | u << 5 | (31 - u % 32);
                     }));
    cases.push_back(c);
  }
  cases.push_back(Masked("Rgb565V2Header", l16, {11, 5}, {5, 6}, {0, 5}));
  l16.infoSize = 56;
  cases.push_back(Masked("Argb4444V3Header", l16, {8, 4}, {4, 4}, {0, 4}, {12, 4}));
  l16.infoSize = 40;
  l16.compression = BMP_ALPHABITFIELDS;
  cases.push_back(Masked("Argb4444AlphaBitfields", l16, {8, 4}, {4, 4}, {0, 4}, {12, 4}));

  BmpLayout l32{.bitsPerPixel = 32, .compression = BMP_BITFIELDS};
  cases.push_back(Masked("Rgb111110", l32, {21, 11}, {10, 11}, {0, 10}));
  cases.push_back(Masked("Rgb71807", l32, {25, 7}, {7, 18}, {0, 7}));
  cases.push_back(Masked("Rgb617054", l32, {22, 6}, {5, 17}, {0, 5}, {28, 4}));
  cases.push_back(Masked("Rgb81284", l32, {20, 8}, {8, 12}, {0, 8}, {28, 4}));
  cases.push_back(Masked("Bgr888", l32, {0, 8}, {8, 8}, {16, 8}));
  l32.infoSize = 108;
  l32.order = BmpRowOrder::TopDown;
  cases.push_back(Masked("Rgb101010A2V4Header", l32, {20, 10}, {10, 10}, {0, 10}, {30, 2}));
  l32.infoSize = 124;
  cases.push_back(Masked("Rgb101010V5Header", l32, {20, 10}, {10, 10}, {0, 10}));
  l32.infoSize = 40;
  l32.order = BmpRowOrder::BottomUp;
  l32.compression = BMP_RGB;
  cases.push_back(Masked("Rgb888Implied", l32, {16, 8}, {8, 8}, {0, 8}));

  BmpLayout spoilt{.bitsPerPixel = 16, .compression = BMP_BITFIELDS};
  spoilt.masks[0] = 0xF800;
  spoilt.masks[2] = 0x001F;
  const std::vector<std::uint8_t> twoPixels(4, 0);
  cases.push_back(
      Refused("EmptyMask", BmpFile(spoilt, 2, 1, twoPixels), "the green mask is empty"));
  spoilt.masks[1] = 0x0F0F;
  cases.push_back(Refused("GapInAMask", BmpFile(spoilt, 2, 1, twoPixels),
                          "the green mask 0x00000F0F is not one run of bits"));
  spoilt.masks[1] = 0x0FE0;
  cases.push_back(Refused("OverlappingMasks", BmpFile(spoilt, 2, 1, twoPixels),
                          "the red and green masks overlap"));
  spoilt.masks[1] = 0x7E0;
  spoilt.masks[2] = 0x1F0000;
  cases.push_back(Refused("MaskPastThePixel", BmpFile(spoilt, 2, 1, twoPixels),
                          "the blue mask 0x001F0000 does not fit in 16 bits per pixel"));

  // Palettes: short ones (their pixels start where the file header says), oversized ones (the
  // first 2^bits entries count), and the depths and headers that are seldom written.
  cases.push_back(Indexed("Os2CoreHeaderShortPalette",
                          {.bitsPerPixel = 8, .infoSize = 12, .palette = Palette(252)}, 23, 11,
                          Ramp(23 * 11, 252)));
  cases.push_back(Indexed("Os2CoreHeaderFullPalette",
                          {.bitsPerPixel = 4, .infoSize = 12, .palette = Palette(16)}, 9, 3,
                          Ramp(27, 16)));
  cases.push_back(Indexed("Os2V2Header16Bytes",
                          {.bitsPerPixel = 4, .infoSize = 16, .palette = Palette(16)}, 9, 3,
                          Ramp(27, 16)));
  cases.push_back(Indexed("Os2V2Header64Bytes",
                          {.bitsPerPixel = 8, .infoSize = 64, .palette = Palette(200)}, 9, 3,
                          Ramp(27, 200)));
  cases.push_back(
      Indexed("TwoBitsPerPixel", {.bitsPerPixel = 2, .palette = Palette(4)}, 7, 3, Ramp(21, 4)));
  cases.push_back(Indexed("TwoBitsPerPixelTopDown",
                          {.bitsPerPixel = 2, .order = BmpRowOrder::TopDown, .palette = Palette(4)},
                          13, 2, Ramp(26, 4)));
  cases.push_back(
      Indexed("OversizedPalette", {.bitsPerPixel = 4, .palette = Palette(20)}, 9, 3, Ramp(27, 16)));
  cases.push_back(Indexed("ShortPaletteIndexPastItsEnd", {.bitsPerPixel = 4, .palette = Palette(5)},
                          9, 3, Ramp(27, 16)));
  // No colours-used count, so the palette ends where the pixels start: after 16 of 256 entries.
  cases.push_back(Indexed(
      "TopDown8BitsSixteenEntryPalette",
      {.bitsPerPixel = 8, .order = BmpRowOrder::TopDown, .palette = Palette(16), .coloursUsed = 0},
      9, 5, Ramp(45, 40)));
  cases.push_back(Indexed("ColoursUsedPastTheFile",
                          {.bitsPerPixel = 1, .palette = Palette(2), .coloursUsed = 0x7FFFFFFF}, 9,
                          3, Ramp(27, 2)));

  // Run-length coding, with pixels skipped by deltas in a row and across rows, and by
  // end-of-line codes: they show palette entry 0.
  std::vector<int> skips = Ramp(12 * 5, 16);
  // Stored from the bottom row: a delta that moves right and down, an end of line followed by a
  // delta, an end of line alone, and a delta within a row.
  for (int k : {51, 52, 53, 54, 55, 56, 57, 58, 59, 36, 37, 38, 39, 40,
                33, 34, 35, 12, 13, 20, 21, 22, 23, 3,  4,  5,  6}) {
    skips[k] = BMP_SKIPPED;
  }
  cases.push_back(Indexed("Rle8",
                          {.bitsPerPixel = 8, .compression = BMP_RLE8, .palette = Palette(40)}, 12,
                          5, Ramp(60, 40)));
  cases.push_back(Indexed("Rle8WithSkips",
                          {.bitsPerPixel = 8, .compression = BMP_RLE8, .palette = Palette(16)}, 12,
                          5, skips));
  cases.push_back(Indexed("Rle4",
                          {.bitsPerPixel = 4, .compression = BMP_RLE4, .palette = Palette(16)}, 12,
                          5, Ramp(60, 16)));
  cases.push_back(Indexed("Rle4WithSkips",
                          {.bitsPerPixel = 4, .compression = BMP_RLE4, .palette = Palette(16)}, 12,
                          5, skips));
  {
    BmpCase cut = cases.back();
    cut.name = "Rle4EndsEarly";
    cut.file.resize(cut.file.size() - 8);
    cases.push_back(Refused(cut.name, cut.file, tooShort));
  }
  {
    // The pixel offset in the file header points 2 GB past the end of a small file.
    BmpCase pastTheEnd = Indexed(
        "Rle8PixelsFarPastTheEnd",
        {.bitsPerPixel = 8, .compression = BMP_RLE8, .palette = Palette(40)}, 12, 5, Ramp(60, 40));
    bmp_detail::Patch32(pastTheEnd.file, 10, 0x7FFFFFF0);
    cases.push_back(Refused(pastTheEnd.name, pastTheEnd.file, tooShort));
  }

  // Sizes: the claimed size is named when it is too large; a file cut short by even one byte
  // of its last row's padding is refused.
  const std::vector<std::uint8_t> rgb24 = BmpBytes(Plain(24), 24);
  cases.push_back(Refused("HugeClaimedSize", BmpWithClaimedSize(rgb24, 3000000, 2000000),
                          "the picture is 3,000,000 x 2,000,000 pixels, 6,000,000 megapixels, and "
                          "the largest that can be read is 64 megapixels"));
  cases.push_back(Refused("OneBeyondTheLimitTopDown", BmpWithClaimedSize(rgb24, 15626, -4096),
                          "the picture is 15,626 x 4096 pixels, 64.1 megapixels, and the largest "
                          "that can be read is 64 megapixels"));
  cases.push_back(Refused("OneByteShort", TruncatedBmp(rgb24, rgb24.size() - 1), tooShort));
  cases.push_back(Refused("HeadersCut", TruncatedBmp(rgb24, 30), tooShort));
  cases.push_back(Refused("BadMagic", BmpWithBadMagic(rgb24), NOT_A_PICTURE));
  cases.push_back(Refused("WidthZero", BmpWithClaimedSize(rgb24, 0, 4),
                          "its header gives the impossible size 0 x 4 pixels"));

  // Compressions that are not read.
  BmpLayout jpeg{.bitsPerPixel = 0, .compression = BMP_JPEG};
  cases.push_back(Refused("JpegInside", BmpFile(jpeg, 7, 4, {0xFF, 0xD8, 0xFF, 0xD9}),
                          "JPEG-compressed BMP pictures are not supported"));
  jpeg.compression = BMP_PNG;
  cases.push_back(Refused("PngInside", BmpFile(jpeg, 7, 4, {0x89, 'P', 'N', 'G'}),
                          "PNG-compressed BMP pictures are not supported"));
  BmpLayout huffman{.bitsPerPixel = 1, .infoSize = 64, .compression = 3, .palette = Palette(2)};
  cases.push_back(Refused("Os2Huffman", BmpFile(huffman, 7, 4, {0, 0, 0, 0}),
                          "OS/2 Huffman-coded pictures are not supported"));
  cases.push_back(Refused("SixtyFourBits",
                          BmpFile({.bitsPerPixel = 64}, 1, 1, std::vector<std::uint8_t>(8, 0)),
                          "pictures with 64 bits per pixel are not supported"));
  return cases;
}
