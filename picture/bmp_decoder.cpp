// The BMP decoder: the headers are read into a layout and checked in full, against the pixel
// limit first, before a single pixel is allocated; then the rows are decoded with every read
// inside the file. Channels of any width reach the full 8-bit range, rounded, so white stays
// white at every depth.
#include "picture/bmp_decoder.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <string>
#include <vector>

#include "picture/picture_header.h"
#include "picture/picture_limits.h"

namespace {

constexpr std::uint32_t BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3, BI_JPEG = 4,
                        BI_PNG = 5, BI_ALPHABITFIELDS = 6;
constexpr std::uint64_t FILE_HEADER_BYTES = 14;

const char* const ENDS_EARLY = "the file ends before its picture does";

using Bytes = std::span<const std::uint8_t>;

// Little-endian fields; the caller has checked that the bytes are in the file.
std::uint32_t Read16(Bytes f, std::uint64_t at) {
  return static_cast<std::uint32_t>(f[at] | f[at + 1] << 8);
}
std::uint32_t Read32(Bytes f, std::uint64_t at) {
  return Read16(f, at) | Read16(f, at + 2) << 16;
}

std::string Hex(std::uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", v);
  return text;
}

// One colour channel of a pixel word: where its bits lie and how its levels map to 0..255.
class Channel {
 public:
  // Empty when the mask is one run of bits inside the pixel, else the reason it is not.
  std::string Set(const char* name, std::uint32_t mask, int bitsPerPixel) {
    if (mask == 0) return std::string("the ") + name + " mask is empty";
    m_shift = std::countr_zero(mask);
    const std::uint64_t run = mask >> m_shift;
    if ((run & (run + 1)) != 0) {
      return std::string("the ") + name + " mask " + Hex(mask) + " is not one run of bits";
    }
    if (bitsPerPixel < 32 && (mask >> bitsPerPixel) != 0) {
      return std::string("the ") + name + " mask " + Hex(mask) + " does not fit in " +
             std::to_string(bitsPerPixel) + " bits per pixel";
    }
    m_max = static_cast<std::uint32_t>(run);
    // A table serves the usual widths; wider channels are worked out pixel by pixel.
    m_table.clear();
    if (m_max <= 0xFFFF) {
      m_table.resize(m_max + 1);
      for (std::uint32_t v = 0; v <= m_max; ++v) m_table[v] = Scale(v);
    }
    return {};
  }

  std::uint8_t Level(std::uint32_t pixel) const {
    const std::uint32_t v = (pixel >> m_shift) & m_max;
    return m_table.empty() ? Scale(v) : m_table[v];
  }

 private:
  // v * 255 / max to the nearest integer; max is odd, so there is never a tie.
  std::uint8_t Scale(std::uint32_t v) const {
    return static_cast<std::uint8_t>((std::uint64_t{v} * 510 + m_max) / (std::uint64_t{2} * m_max));
  }

  int m_shift = 0;
  std::uint32_t m_max = 1;
  std::vector<std::uint8_t> m_table;
};

// What the headers say, checked: a picture this decoder can read and the limit allows.
struct Layout {
  std::int64_t width = 0;
  std::int64_t height = 0;
  bool topDown = false;
  int bits = 0;
  std::uint32_t compression = BI_RGB;
  Channel red, green, blue;
  std::vector<COLORREF> palette;  // 2^bits colours up to 8 bits per pixel, black past the file's
  std::uint64_t pixelsAt = 0;
};

// The size and kind of the information header. OS/2 2.x headers may stop after any field from
// 16 bytes on, the missing fields counting as zero; 64 bytes is the whole one.
struct InfoHeader {
  std::uint32_t size = 0;
  bool core = false;  // the 12-byte OS/2 1.x header: 16-bit sizes, 3-byte palette entries
  bool os2 = false;   // compression numbers 3 and 4 mean other codings there
};

std::string ReadSizes(Bytes f, const InfoHeader& info, Layout& l, std::uint32_t& coloursUsed,
                      std::int64_t maxPixels) {
  const auto field32 = [&](std::uint32_t offset) -> std::uint32_t {
    return offset + 4 <= info.size ? Read32(f, FILE_HEADER_BYTES + offset) : 0;
  };
  std::int64_t width, height;
  if (info.core) {
    width = Read16(f, 18);
    height = Read16(f, 20);
    l.bits = static_cast<int>(Read16(f, 24));
  } else {
    width = static_cast<std::int32_t>(field32(4));
    height = static_cast<std::int32_t>(field32(8));
    l.bits = static_cast<int>(Read16(f, 28));
    l.compression = field32(16);
    coloursUsed = field32(32);
  }
  if (width <= 0 || height == 0) {
    return "its header gives the impossible size " + std::to_string(width) + " x " +
           std::to_string(height) + " pixels";
  }
  // A negative height stores the top row first.
  l.topDown = height < 0;
  l.width = width;
  l.height = height < 0 ? -height : height;
  if (l.width * l.height > maxPixels) return PictureTooLargeReason(l.width, l.height, maxPixels);
  return {};
}

std::string CheckCoding(const InfoHeader& info, const Layout& l) {
  const std::uint32_t c = l.compression;
  if (info.os2 && c == 3) return "OS/2 Huffman-coded pictures are not supported";
  if (info.os2 && c == 4) return "OS/2 24-bit run-length coded pictures are not supported";
  if (c == BI_JPEG) return "JPEG-compressed BMP pictures are not supported";
  if (c == BI_PNG) return "PNG-compressed BMP pictures are not supported";
  const bool masked = !info.os2 && (c == BI_BITFIELDS || c == BI_ALPHABITFIELDS);
  if (c != BI_RGB && c != BI_RLE8 && c != BI_RLE4 && !masked) {
    return "compression method " + std::to_string(c) + " is not supported";
  }
  const int b = l.bits;
  if (b != 1 && b != 2 && b != 4 && b != 8 && b != 16 && b != 24 && b != 32) {
    return "pictures with " + std::to_string(b) + " bits per pixel are not supported";
  }
  if (c == BI_RLE8 && b != 8) {
    return "RLE8 coding needs 8 bits per pixel, not " + std::to_string(b);
  }
  if (c == BI_RLE4 && b != 4) {
    return "RLE4 coding needs 4 bits per pixel, not " + std::to_string(b);
  }
  if (masked && b <= 8) {
    return "colour masks need 16, 24 or 32 bits per pixel, not " + std::to_string(b);
  }
  return {};
}

// Sets the channels from the masks, in the header or after a 40-byte one, or from the default
// layout of an uncompressed picture (5-5-5 in 16 bits, 8-8-8 in 24 and 32). Gives where the
// palette starts through tablesEnd.
std::string ReadMasks(Bytes f, const InfoHeader& info, Layout& l, std::uint64_t& tablesEnd) {
  tablesEnd = FILE_HEADER_BYTES + info.size;
  if (l.bits <= 8) return {};
  std::uint32_t masks[3] = {0xFF0000, 0x00FF00, 0x0000FF};
  if (l.compression == BI_BITFIELDS || l.compression == BI_ALPHABITFIELDS) {
    std::uint64_t at = tablesEnd;
    if (info.size == 40) {
      tablesEnd += l.compression == BI_BITFIELDS ? 12 : 16;
      if (f.size() < tablesEnd) return ENDS_EARLY;
    } else {
      at = FILE_HEADER_BYTES + 40;
    }
    for (int k = 0; k < 3; ++k) masks[k] = Read32(f, at + 4 * k);
  } else if (l.bits == 16) {
    masks[0] = 0x7C00;
    masks[1] = 0x03E0;
    masks[2] = 0x001F;
  }
  // Alpha, where a mask gives it, has no place in a cell and is ignored.
  std::string reason = l.red.Set("red", masks[0], l.bits);
  if (reason.empty()) reason = l.green.Set("green", masks[1], l.bits);
  if (reason.empty()) reason = l.blue.Set("blue", masks[2], l.bits);
  if (!reason.empty()) return reason;
  const char* names[3] = {"red", "green", "blue"};
  for (int a = 0; a < 3; ++a) {
    for (int b = a + 1; b < 3; ++b) {
      if ((masks[a] & masks[b]) != 0) {
        return std::string("the ") + names[a] + " and " + names[b] + " masks overlap";
      }
    }
  }
  return {};
}

// Finds the pixel data where the file header says, and reads the palette entries that lie
// before it: at most 2^bits of them, fewer when the file holds a short palette.
std::string ReadPalette(Bytes f, const InfoHeader& info, Layout& l, std::uint32_t coloursUsed,
                        std::uint64_t tablesEnd) {
  const std::uint64_t entryBytes = info.core ? 3 : 4;
  const std::uint64_t indexed = l.bits <= 8 ? std::uint64_t{1} << l.bits : 0;
  const std::uint64_t declared = coloursUsed != 0 ? coloursUsed : indexed;
  const std::uint32_t offBits = Read32(f, 10);
  // A pixel offset of zero is taken to mean "right after the palette", as some writers leave it.
  if (offBits == 0) {
    l.pixelsAt = tablesEnd + declared * entryBytes;
  } else if (offBits < tablesEnd) {
    return "its pixel data starts inside its headers";
  } else {
    l.pixelsAt = offBits;
  }
  if (l.pixelsAt > f.size()) return ENDS_EARLY;
  if (indexed == 0) return {};
  const std::uint64_t entries =
      std::min({declared, indexed, (l.pixelsAt - tablesEnd) / entryBytes});
  if (entries == 0) return "the picture has no palette";
  l.palette.assign(indexed, 0);
  for (std::uint64_t k = 0; k < entries; ++k) {
    const std::uint64_t at = tablesEnd + k * entryBytes;
    l.palette[k] = RGB(f[at + 2], f[at + 1], f[at]);
  }
  return {};
}

std::string ReadLayout(Bytes f, std::int64_t maxPixels, Layout& l) {
  if (f.size() < 2 || f[0] != 'B' || f[1] != 'M') return NOT_A_PICTURE_REASON;
  if (f.size() < FILE_HEADER_BYTES + 4) return ENDS_EARLY;
  InfoHeader info;
  info.size = Read32(f, FILE_HEADER_BYTES);
  info.core = info.size == 12;
  info.os2 = (info.size >= 16 && info.size < 40) || info.size == 64;
  const std::uint32_t s = info.size;
  if (!info.core && !info.os2 && s != 40 && s != 52 && s != 56 && s != 108 && s != 124) {
    return "its information header of " + std::to_string(s) + " bytes is of no known kind";
  }
  if (f.size() < FILE_HEADER_BYTES + s) return ENDS_EARLY;
  std::uint32_t coloursUsed = 0;
  std::uint64_t tablesEnd = 0;
  std::string reason = ReadSizes(f, info, l, coloursUsed, maxPixels);
  if (reason.empty()) reason = CheckCoding(info, l);
  if (reason.empty()) reason = ReadMasks(f, info, l, tablesEnd);
  if (reason.empty()) reason = ReadPalette(f, info, l, coloursUsed, tablesEnd);
  return reason;
}

COLORREF* Row(const Layout& l, std::vector<COLORREF>& pixels, std::int64_t stored) {
  const std::int64_t j = l.topDown ? stored : l.height - 1 - stored;
  return pixels.data() + static_cast<std::size_t>(j * l.width);
}

std::string DecodeRows(Bytes f, const Layout& l, std::vector<COLORREF>& pixels) {
  const std::uint64_t rowBytes = (static_cast<std::uint64_t>(l.width) * l.bits + 31) / 32 * 4;
  // Divided rather than multiplied: the product of a claimed size could overflow.
  if ((f.size() - l.pixelsAt) / rowBytes < static_cast<std::uint64_t>(l.height)) return ENDS_EARLY;
  pixels.resize(static_cast<std::size_t>(l.width * l.height));
  const int bits = l.bits;
  for (std::int64_t s = 0; s < l.height; ++s) {
    const std::uint8_t* in = f.data() + l.pixelsAt + s * rowBytes;
    COLORREF* out = Row(l, pixels, s);
    if (bits <= 8) {
      // The leftmost pixel sits in the high bits of its byte.
      const unsigned mask = (1u << bits) - 1;
      for (std::int64_t i = 0; i < l.width; ++i) {
        const std::uint64_t bit = static_cast<std::uint64_t>(i) * bits;
        out[i] = l.palette[(in[bit / 8] >> (8 - bits - static_cast<int>(bit % 8))) & mask];
      }
      continue;
    }
    const int bytes = bits / 8;
    for (std::int64_t i = 0; i < l.width; ++i, in += bytes) {
      std::uint32_t v = 0;
      for (int k = bytes - 1; k >= 0; --k) v = v << 8 | in[k];
      out[i] = RGB(l.red.Level(v), l.green.Level(v), l.blue.Level(v));
    }
  }
  return {};
}

// Run-length coded rows. Pixels that a delta or an end-of-line code passes over keep palette
// entry 0, and runs past the right edge are cut there. The data is complete at its end-of-bitmap
// code or once the last row is passed; if the file ends before either, it is refused as short.
std::string DecodeRle(Bytes f, const Layout& l, std::vector<COLORREF>& pixels) {
  pixels.assign(static_cast<std::size_t>(l.width * l.height), l.palette[0]);
  const bool four = l.compression == BI_RLE4;
  const std::uint64_t end = f.size();
  std::uint64_t p = l.pixelsAt;
  std::int64_t x = 0, s = 0;
  // Pixel k of a run or an absolute stretch; `source` gives its palette index.
  const auto put = [&](std::int64_t count, auto source) {
    COLORREF* out = Row(l, pixels, s);
    for (std::int64_t k = 0; k < count && x + k < l.width; ++k) out[x + k] = l.palette[source(k)];
    x += count;
  };
  while (s < l.height) {
    if (p + 2 > end) return s == l.height - 1 && x >= l.width ? std::string() : ENDS_EARLY;
    const std::uint8_t count = f[p], code = f[p + 1];
    p += 2;
    if (count > 0) {
      put(count,
          [&](std::int64_t k) { return four ? (k % 2 == 0 ? code >> 4 : code & 15) : code; });
    } else if (code == 0) {
      x = 0;
      ++s;
    } else if (code == 1) {
      break;
    } else if (code == 2) {
      if (p + 2 > end) return ENDS_EARLY;
      x += f[p];
      s += f[p + 1];
      p += 2;
    } else {
      const std::uint64_t bytes = four ? (code + 1) / 2 : code;
      if (p + bytes > end) return ENDS_EARLY;
      const std::uint64_t at = p;
      put(code, [&](std::int64_t k) {
        const std::uint8_t b = f[at + (four ? k / 2 : k)];
        return four ? (k % 2 == 0 ? b >> 4 : b & 15) : b;
      });
      // Each absolute stretch is padded to a 16-bit word.
      p += bytes + bytes % 2;
    }
  }
  return {};
}

}  // namespace

CImageLoadResult DecodeBmp(std::span<const std::uint8_t> file, std::int64_t maxPixels) {
  CImageLoadResult result;
  Layout layout;
  result.error = ReadLayout(file, maxPixels, layout);
  if (result.error.empty()) {
    const bool rle = layout.compression == BI_RLE8 || layout.compression == BI_RLE4;
    result.error = rle ? DecodeRle(file, layout, result.image.pixels)
                       : DecodeRows(file, layout, result.image.pixels);
  }
  if (!result.error.empty()) {
    result.image.pixels.clear();
    return result;
  }
  result.ok = true;
  result.image.width = static_cast<int>(layout.width);
  result.image.height = static_cast<int>(layout.height);
  return result;
}
