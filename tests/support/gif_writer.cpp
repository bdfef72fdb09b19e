// The GIF writer of the test fixtures.
#include "tests/support/gif_writer.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>

namespace {

using Bytes = std::vector<std::uint8_t>;

void Put16(Bytes& out, int v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// The bits an index takes: the palette is written as 2^bits entries, at least 2.
int PaletteBits(const GifImage& image) {
  if (image.palette.empty() || image.palette.size() > 256)
    throw std::invalid_argument("a GIF palette has 1 to 256 colours");
  int bits = 1;
  while ((std::size_t{1} << bits) < image.palette.size()) ++bits;
  return bits;
}

// Codes of `width` bits, the first in the lowest bits, cut into sub-blocks of 255 bytes.
class CCodeWriter {
 public:
  void Put(unsigned code, int width) {
    m_pending |= code << m_bits;
    m_bits += width;
    while (m_bits >= 8) {
      m_data.push_back(static_cast<std::uint8_t>(m_pending));
      m_pending >>= 8;
      m_bits -= 8;
    }
  }
  void AppendBlocks(Bytes& out) {
    if (m_bits > 0) m_data.push_back(static_cast<std::uint8_t>(m_pending));
    for (std::size_t at = 0; at < m_data.size(); at += 255) {
      const std::size_t size = std::min<std::size_t>(255, m_data.size() - at);
      out.push_back(static_cast<std::uint8_t>(size));
      out.insert(out.end(), m_data.begin() + static_cast<std::ptrdiff_t>(at),
                 m_data.begin() + static_cast<std::ptrdiff_t>(at + size));
    }
    out.push_back(0);
  }

 private:
  Bytes m_data;
  unsigned m_pending = 0;
  int m_bits = 0;
};

void AppendFrame(const GifImage& image, const std::vector<std::uint8_t>& indices, Bytes& out) {
  out.insert(out.end(), {0x21, 0xF9, 4, static_cast<std::uint8_t>(image.transparentIndex >= 0)});
  Put16(out, 0);
  out.push_back(static_cast<std::uint8_t>(std::max(image.transparentIndex, 0)));
  out.push_back(0);
  out.push_back(0x2C);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, image.width);
  Put16(out, image.height);
  out.push_back(0);
  const int minimum = std::max(2, PaletteBits(image));
  out.push_back(static_cast<std::uint8_t>(minimum));
  // After a clear code the decoder adds a table entry for every code but the first; codes stay
  // minimum + 1 bits wide until the table holds 2^(minimum + 1) entries, so a clear code after
  // every 2^minimum - 2 pixels keeps them there.
  const unsigned clear = 1u << minimum;
  const int width = minimum + 1;
  const std::size_t run = clear - 2;
  CCodeWriter codes;
  codes.Put(clear, width);
  for (std::size_t i = 0; i < indices.size(); ++i) {
    if (i % run == 0 && i > 0) codes.Put(clear, width);
    codes.Put(indices[i], width);
  }
  codes.Put(clear + 1, width);
  codes.AppendBlocks(out);
}

Bytes Header(const GifImage& image) {
  Bytes out{'G', 'I', 'F', '8', '9', 'a'};
  Put16(out, image.width);
  Put16(out, image.height);
  const int bits = PaletteBits(image);
  out.push_back(static_cast<std::uint8_t>(0x80 | 0x70 | (bits - 1)));
  out.push_back(0);
  out.push_back(0);
  for (std::size_t i = 0; i < (std::size_t{1} << bits); ++i) {
    const COLORREF c = i < image.palette.size() ? image.palette[i] : 0;
    out.insert(out.end(), {GetRValue(c), GetGValue(c), GetBValue(c)});
  }
  return out;
}

}  // namespace

Bytes GifBytes(const GifImage& image) {
  Bytes out = Header(image);
  for (const auto& frame : image.frames) AppendFrame(image, frame, out);
  for (int k = 0; k < image.emptyFrames; ++k) AppendFrame(image, {}, out);
  out.push_back(0x3B);
  return out;
}

std::size_t GifFirstImageData(const GifImage& image) {
  return Header(image).size() + 8 + 10;
}
