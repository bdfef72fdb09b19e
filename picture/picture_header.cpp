// Each format's structure is walked with every length checked against the bytes that are there,
// so no read goes past the end however the lengths lie.
#include "picture/picture_header.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <optional>

#include "picture/picture_limits.h"

namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr std::uint8_t PNG_SIGNATURE[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

std::uint32_t Big32(Bytes b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
         (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

std::uint32_t Big16(Bytes b, std::size_t at) {
  return (std::uint32_t{b[at]} << 8) | b[at + 1];
}

std::uint32_t Little16(Bytes b, std::size_t at) {
  return std::uint32_t{b[at]} | (std::uint32_t{b[at + 1]} << 8);
}

bool StartsWith(Bytes b, const char* text) {
  const std::size_t n = std::strlen(text);
  return b.size() >= n && std::memcmp(b.data(), text, n) == 0;
}

// The CRC-32 of PNG chunks (the polynomial 0xEDB88320), eight bytes a step: a chunk check runs
// over every byte of a file of up to 65 MiB before the decoder starts, so it has to be fast.
class CChunkCrc {
 public:
  constexpr CChunkCrc() : m_tables() {
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      m_tables[0][n] = c;
    }
    for (std::uint32_t n = 0; n < 256; ++n) {
      for (std::size_t t = 1; t < 8; ++t) {
        const std::uint32_t prev = m_tables[t - 1][n];
        m_tables[t][n] = (prev >> 8) ^ m_tables[0][prev & 0xFF];
      }
    }
  }

  std::uint32_t Of(Bytes b) const {
    std::uint32_t c = 0xFFFFFFFFu;
    std::size_t k = 0;
    for (; k + 8 <= b.size(); k += 8) {
      const std::uint32_t lo =
          c ^ (std::uint32_t{b[k]} | (std::uint32_t{b[k + 1]} << 8) |
               (std::uint32_t{b[k + 2]} << 16) | (std::uint32_t{b[k + 3]} << 24));
      c = m_tables[7][lo & 0xFF] ^ m_tables[6][(lo >> 8) & 0xFF] ^ m_tables[5][(lo >> 16) & 0xFF] ^
          m_tables[4][lo >> 24] ^ m_tables[3][b[k + 4]] ^ m_tables[2][b[k + 5]] ^
          m_tables[1][b[k + 6]] ^ m_tables[0][b[k + 7]];
    }
    for (; k < b.size(); ++k) c = m_tables[0][(c ^ b[k]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
  }

 private:
  std::array<std::array<std::uint32_t, 256>, 8> m_tables;
};

constexpr CChunkCrc CHUNK_CRC;

using Checked = std::variant<CPictureHeader, std::string>;

Checked Damaged() {
  return std::string(DAMAGED_PICTURE_REASON);
}

// Whether a PNG's colour type allows its bit depth.
bool PngDepthFits(std::uint8_t colourType, std::uint8_t depth) {
  switch (colourType) {
    case 0:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6:
      return depth == 8 || depth == 16;
    default:
      return false;
  }
}

// The signature, then chunks of a length, a type, the data and a CRC each, IHDR first, at least
// one IDAT, up to IEND; whatever follows IEND is never read.
Checked CheckPng(Bytes b) {
  CPictureHeader header{CPictureFormat::Png};
  std::size_t at = sizeof PNG_SIGNATURE;
  bool first = true;
  bool data = false;
  for (;;) {
    if (b.size() - at < 12) return Damaged();
    const std::uint32_t length = Big32(b, at);
    if (length > 0x7FFFFFFFu || b.size() - at - 12 < length) return Damaged();
    const Bytes typeAndData = b.subspan(at + 4, std::size_t{length} + 4);
    if (CHUNK_CRC.Of(typeAndData) != Big32(b, at + 8 + length)) return Damaged();
    const bool ihdr = StartsWith(typeAndData, "IHDR");
    if (ihdr != first) return Damaged();
    if (ihdr) {
      if (length != 13) return Damaged();
      const Bytes d = typeAndData.subspan(4);
      header.width = Big32(d, 0);
      header.height = Big32(d, 4);
      header.bitDepth = d[8];
      const bool valid = header.width > 0 && header.width <= 0x7FFFFFFF && header.height > 0 &&
                         header.height <= 0x7FFFFFFF && PngDepthFits(d[9], d[8]) && d[10] == 0 &&
                         d[11] == 0 && d[12] <= 1;
      if (!valid) return Damaged();
    }
    if (StartsWith(typeAndData, "IDAT")) data = true;
    if (StartsWith(typeAndData, "IEND")) return data ? Checked(header) : Damaged();
    first = false;
    at += std::size_t{length} + 12;
  }
}

// Past the entropy-coded data that follows a scan header: the data ends at the first marker
// that is neither a stuffed zero nor a restart. The position of that marker, or none.
std::size_t SkipEntropyData(Bytes b, std::size_t at) {
  for (;;) {
    const void* found = std::memchr(b.data() + at, 0xFF, b.size() - at);
    if (found == nullptr) return b.size();
    at = static_cast<std::size_t>(static_cast<const std::uint8_t*>(found) - b.data());
    if (at + 1 >= b.size()) return b.size();
    const std::uint8_t next = b[at + 1];
    if (next == 0xFF) {
      ++at;
    } else if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) {
      at += 2;
    } else {
      return at;
    }
  }
}

bool IsFrameHeader(std::uint8_t marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// SOI, then segments of a marker and a length, each scan's entropy-coded data after it, up to
// EOI. A segment is skipped by its length, so an EXIF thumbnail inside APP1, with markers of its
// own, is never mistaken for the picture's.
Checked CheckJpeg(Bytes b) {
  CPictureHeader header{CPictureFormat::Jpeg};
  std::size_t at = 2;
  bool frame = false;
  bool scan = false;
  for (;;) {
    if (at >= b.size() || b[at] != 0xFF) return Damaged();
    while (at < b.size() && b[at] == 0xFF) ++at;
    if (at >= b.size()) return Damaged();
    const std::uint8_t marker = b[at++];
    if (marker == 0xD9) return frame && scan ? Checked(header) : Damaged();
    if (marker == 0x00 || marker == 0xD8) return Damaged();
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
    if (b.size() - at < 2) return Damaged();
    const std::uint32_t length = Big16(b, at);
    if (length < 2 || b.size() - at < length) return Damaged();
    if (IsFrameHeader(marker) && !frame) {
      if (length < 8) return Damaged();
      header.height = Big16(b, at + 3);
      header.width = Big16(b, at + 5);
      if (header.width == 0 || header.height == 0) return Damaged();
      frame = true;
    }
    at += length;
    if (marker == 0xDA) {
      if (!frame) return Damaged();
      at = SkipEntropyData(b, at);
      scan = true;
    }
  }
}

// Data sub-blocks, each a count and that many bytes, up to an empty one. The position after
// it, or none when the bytes end first.
std::optional<std::size_t> SkipSubBlocks(Bytes b, std::size_t at) {
  for (;;) {
    if (at >= b.size()) return std::nullopt;
    const std::size_t count = b[at++];
    if (count == 0) return at;
    if (b.size() - at < count) return std::nullopt;
    at += count;
  }
}

// The size of a colour table whose presence and size a flags byte gives.
std::size_t ColourTableBytes(std::uint8_t flags) {
  return (flags & 0x80) ? std::size_t{3} << ((flags & 7) + 1) : 0;
}

// The frames after the first image, from at, counted into the header by their descriptors.
// The walk ends at the trailer, or quietly at the first block that is cut or unknown: a file
// whole up to the end of its first image shows that image, whatever follows it.
void CountLaterGifFrames(Bytes b, std::size_t at, CPictureHeader& header) {
  while (at < b.size()) {
    const std::uint8_t block = b[at++];
    if (block == 0x21 && at < b.size()) {
      const auto after = SkipSubBlocks(b, at + 1);
      if (!after) return;
      at = *after;
      continue;
    }
    if (block != 0x2C || b.size() - at < 9) return;
    ++header.frames;
    header.framePixels += std::int64_t{Little16(b, at + 4)} * Little16(b, at + 6);
    at += 9 + ColourTableBytes(b[at + 8]);
    if (at >= b.size()) return;
    const auto after = SkipSubBlocks(b, at + 1);
    if (!after) return;
    at = *after;
  }
}

// The header and logical screen, then extensions, up to the first image's descriptor, its
// colour table and its data to their terminator; the later frames are only counted.
Checked CheckGif(Bytes b) {
  CPictureHeader header{CPictureFormat::Gif};
  if (b.size() < 13) return Damaged();
  header.width = Little16(b, 6);
  header.height = Little16(b, 8);
  std::size_t at = 13 + ColourTableBytes(b[10]);
  for (;;) {
    if (at >= b.size()) return Damaged();
    const std::uint8_t block = b[at++];
    if (block == 0x21) {
      if (at >= b.size()) return Damaged();
      const auto after = SkipSubBlocks(b, at + 1);
      if (!after) return Damaged();
      at = *after;
      continue;
    }
    if (block != 0x2C || b.size() - at < 10) return Damaged();
    const std::int64_t width = Little16(b, at + 4);
    const std::int64_t height = Little16(b, at + 6);
    if (width == 0 || height == 0) return Damaged();
    header.width = std::max(header.width, width);
    header.height = std::max(header.height, height);
    header.frames = 1;
    header.framePixels = width * height;
    at += 9 + ColourTableBytes(b[at + 8]);
    if (at >= b.size()) return Damaged();
    const auto after = SkipSubBlocks(b, at + 1);
    if (!after) return Damaged();
    CountLaterGifFrames(b, *after, header);
    return header;
  }
}

}  // namespace

std::optional<CPictureFormat> PictureFormatOf(Bytes bytes) {
  if (bytes.size() >= sizeof PNG_SIGNATURE &&
      std::memcmp(bytes.data(), PNG_SIGNATURE, sizeof PNG_SIGNATURE) == 0) {
    return CPictureFormat::Png;
  }
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
    return CPictureFormat::Jpeg;
  }
  if (StartsWith(bytes, "GIF87a") || StartsWith(bytes, "GIF89a")) return CPictureFormat::Gif;
  if (StartsWith(bytes, "BM")) return CPictureFormat::Bmp;
  return std::nullopt;
}

std::variant<CPictureHeader, std::string> ReadPictureHeader(Bytes bytes) {
  const std::optional<CPictureFormat> format = PictureFormatOf(bytes);
  if (!format) return std::string(NOT_A_PICTURE_REASON);
  switch (*format) {
    case CPictureFormat::Png:
      return CheckPng(bytes);
    case CPictureFormat::Jpeg:
      return CheckJpeg(bytes);
    case CPictureFormat::Gif:
      return CheckGif(bytes);
    case CPictureFormat::Bmp:
      break;
  }
  return CPictureHeader{CPictureFormat::Bmp};
}

std::optional<std::string> HeaderLimitRefusal(const CPictureHeader& header,
                                              std::int64_t maxPixels) {
  const bool deep = header.bitDepth > 8;
  const std::int64_t limit = deep ? maxPixels / 2 : maxPixels;
  if (header.width * header.height > limit) {
    return PictureTooLargeReason(header.width, header.height, limit, deep);
  }
  if (header.framePixels > maxPixels) {
    return FramesTooLargeReason(header.frames, header.framePixels, maxPixels);
  }
  return std::nullopt;
}
