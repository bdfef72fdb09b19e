// The PNG writer of the test fixtures.
#include "tests/support/png_writer.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Most significant byte first, the order PNG uses for lengths, sizes and CRCs: 0x00000102 goes out
// as 00 00 01 02.
void Put32Big(Bytes& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// There is no bounds check, so the caller must make sure that four bytes follow from at.
std::uint32_t Get32Big(const Bytes& in, std::size_t at) {
  // Each byte is widened before its shift; otherwise it would be promoted to a signed int, and a
  // top byte of 0x80 or more would not fit after moving up 24 bits.
  return std::uint32_t{in[at]} << 24 | std::uint32_t{in[at + 1]} << 16 |
         std::uint32_t{in[at + 2]} << 8 | in[at + 3];
}

std::uint32_t Adler32(const Bytes& data) {
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t byte : data) {
    // The remainder keeps both sums below 65536, so they pack into one 32-bit value without
    // overlapping. Empty data gives 1.
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  return b << 16 | a;
}

// One pass of the picture (the whole picture when it is not interlaced): the pixels from
// (x0, y0) at steps of dx and dy, as filtered rows of packed samples (filter type 0 each).
void AppendPass(const PngImage& image, int x0, int y0, int dx, int dy, Bytes& raw) {
  const int channels = PngChannels(image.colourType);
  for (int y = y0; y < image.height; y += dy) {
    // A pass without columns must add nothing, not even filter bytes: in a picture 4 pixels wide,
    // the pass that starts at column 4 is left out.
    if (x0 >= image.width) return;
    raw.push_back(0);
    // Starting again at 0 makes every row begin on a fresh byte, whatever bits the row before left
    // unused.
    int bitsUsed = 0;
    for (int x = x0; x < image.width; x += dx) {
      for (int c = 0; c < channels; ++c) {
        // Samples lie row by row over the whole picture with the channels side by side, also for
        // an interlaced one: at width 5 with 3 channels, pixel (2, 1) channel 1 is sample 22.
        const std::uint16_t v =
            image.samples[(static_cast<std::size_t>(y) * image.width + x) * channels + c];
        if (image.bitDepth == 16) {
          raw.push_back(static_cast<std::uint8_t>(v >> 8));
          raw.push_back(static_cast<std::uint8_t>(v));
        } else if (image.bitDepth == 8) {
          raw.push_back(static_cast<std::uint8_t>(v));
        } else {
          if (bitsUsed == 0) raw.push_back(0);
          // Fills the byte from its high bits down: at depth 2 the samples 1, 2, 3, 0 shift by 6,
          // 4, 2 and 0 and give 0x6C. A sample must fit its bit depth, or it would run into its
          // neighbour's bits.
          raw.back() |= static_cast<std::uint8_t>(v << (8 - image.bitDepth - bitsUsed));
          bitsUsed = (bitsUsed + image.bitDepth) % 8;
        }
      }
    }
  }
}

}  // namespace

int PngChannels(int colourType) {
  switch (colourType) {
    case 0:
    case 3:
      return 1;
    case 2:
      return 3;
    case 4:
      return 2;
    case 6:
      return 4;
    default:
      throw std::invalid_argument("no such PNG colour type");
  }
}

std::uint32_t PngCrc(const std::uint8_t* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = crc & 1 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
  }
  return crc ^ 0xFFFFFFFFu;
}

Bytes PngChunk(const std::string& type, const Bytes& data) {
  Bytes chunk;
  Put32Big(chunk, static_cast<std::uint32_t>(data.size()));
  for (char ch : type) chunk.push_back(static_cast<std::uint8_t>(ch));
  chunk.insert(chunk.end(), data.begin(), data.end());
  // The CRC covers type and data but not the length, hence the 4 bytes skipped.
  Put32Big(chunk, PngCrc(chunk.data() + 4, chunk.size() - 4));
  return chunk;
}

Bytes PngHeader(std::uint32_t width, std::uint32_t height, int bitDepth, int colourType,
                bool interlaced) {
  Bytes data;
  Put32Big(data, width);
  Put32Big(data, height);
  data.push_back(static_cast<std::uint8_t>(bitDepth));
  data.push_back(static_cast<std::uint8_t>(colourType));
  data.push_back(0);
  data.push_back(0);
  data.push_back(interlaced ? 1 : 0);
  return data;
}

// The loop tests at its end so that empty data still yields one final block, which the stream
// needs.
Bytes ZlibStored(const Bytes& data) {
  Bytes out{0x78, 0x01};
  std::size_t at = 0;
  do {
    // A stored block's length has 16 bits, so 70000 bytes become blocks of 65535 and 4465, and
    // only the second is flagged as last.
    const std::size_t size = std::min<std::size_t>(data.size() - at, 65535);
    const bool last = at + size == data.size();
    out.push_back(last ? 1 : 0);
    const auto len = static_cast<std::uint16_t>(size);
    const auto nlen = static_cast<std::uint16_t>(~len);
    // Length and complement go low byte first, unlike the checksum at the end: 10 bytes give 0A 00
    // F5 FF.
    out.insert(out.end(), {static_cast<std::uint8_t>(len), static_cast<std::uint8_t>(len >> 8),
                           static_cast<std::uint8_t>(nlen), static_cast<std::uint8_t>(nlen >> 8)});
    out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
               data.begin() + static_cast<std::ptrdiff_t>(at + size));
    at += size;
  } while (at < data.size());
  Put32Big(out, Adler32(data));
  return out;
}

Bytes PngBytes(const PngImage& image) {
  Bytes raw;
  if (image.interlaced) {
    // The seven passes of Adam7: start and step across, start and step down.
    constexpr std::array<std::array<int, 4>, 7> PASSES = {{{0, 0, 8, 8},
                                                           {4, 0, 8, 8},
                                                           {0, 4, 4, 8},
                                                           {2, 0, 4, 4},
                                                           {0, 2, 2, 4},
                                                           {1, 0, 2, 2},
                                                           {0, 1, 1, 2}}};
    // All passes join one buffer and so share a single zlib stream and IDAT chunk.
    for (const auto& p : PASSES) AppendPass(image, p[0], p[1], p[2], p[3], raw);
  } else {
    AppendPass(image, 0, 0, 1, 1, raw);
  }
  Bytes file = PNG_SIGNATURE;
  const auto append = [&file](const Bytes& chunk) {
    file.insert(file.end(), chunk.begin(), chunk.end());
  };
  append(PngChunk("IHDR", PngHeader(static_cast<std::uint32_t>(image.width),
                                    static_cast<std::uint32_t>(image.height), image.bitDepth,
                                    image.colourType, image.interlaced)));
  if (image.gamma) {
    Bytes gamma;
    Put32Big(gamma, *image.gamma);
    append(PngChunk("gAMA", gamma));
  }
  // The order matters: PNG wants gAMA before PLTE, PLTE before tRNS, and all of them before IDAT.
  if (!image.palette.empty()) append(PngChunk("PLTE", image.palette));
  if (!image.transparency.empty()) append(PngChunk("tRNS", image.transparency));
  append(PngChunk("IDAT", ZlibStored(raw)));
  append(PngChunk("IEND", {}));
  return file;
}

// Returns the offset of the first matching chunk's length field, the position FixPngChunkCrc
// expects.
std::optional<std::size_t> FindPngChunk(const Bytes& file, const std::string& type) {
  std::size_t at = PNG_SIGNATURE.size();
  while (at + 12 <= file.size()) {
    if (std::equal(type.begin(), type.end(), file.begin() + static_cast<std::ptrdiff_t>(at + 4)))
      return at;
    // The 12 bytes are length, type and CRC: from IHDR at 8 with 13 bytes of data, the next chunk
    // is at 33.
    at += 12 + Get32Big(file, at);
  }
  return std::nullopt;
}

// Trusts the length stored at that position, so the whole chunk, CRC included, must lie within the
// file.
void FixPngChunkCrc(Bytes& file, std::size_t at) {
  const std::size_t size = Get32Big(file, at);
  const std::uint32_t crc = PngCrc(file.data() + at + 4, size + 4);
  for (int i = 0; i < 4; ++i)
    file[at + 8 + size + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
}
