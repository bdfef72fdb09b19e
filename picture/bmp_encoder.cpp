// The BMP writer: two headers with fixed fields and the rows stored from the bottom up.
#include "picture/bmp_encoder.h"

namespace {

constexpr std::size_t FILE_HEADER_BYTES = 14;
constexpr std::size_t INFO_HEADER_BYTES = 40;
// 96 dots per inch, as pixels per metre.
constexpr std::uint32_t PIXELS_PER_METRE = 3780;

void Put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  out[at] = static_cast<std::uint8_t>(v);
  out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  Put16(out, at, v & 0xFFFFu);
  Put16(out, at + 2, v >> 16);
}

}  // namespace

std::vector<std::uint8_t> EncodeBmp24(const CLoadedImage& image) {
  const auto width = static_cast<std::size_t>(image.width);
  const auto height = static_cast<std::size_t>(image.height);
  const std::size_t rowBytes = (width * 3 + 3) / 4 * 4;
  const std::size_t offset = FILE_HEADER_BYTES + INFO_HEADER_BYTES;
  std::vector<std::uint8_t> out(offset + rowBytes * height, 0);
  out[0] = 'B';
  out[1] = 'M';
  Put32(out, 2, static_cast<std::uint32_t>(out.size()));
  Put32(out, 10, static_cast<std::uint32_t>(offset));
  Put32(out, 14, static_cast<std::uint32_t>(INFO_HEADER_BYTES));
  Put32(out, 18, static_cast<std::uint32_t>(image.width));
  // A positive height: the rows are stored from the bottom up.
  Put32(out, 22, static_cast<std::uint32_t>(image.height));
  Put16(out, 26, 1);
  Put16(out, 28, 24);
  Put32(out, 34, static_cast<std::uint32_t>(rowBytes * height));
  Put32(out, 38, PIXELS_PER_METRE);
  Put32(out, 42, PIXELS_PER_METRE);
  for (std::size_t j = 0; j < height; ++j) {
    std::uint8_t* row = out.data() + offset + (height - 1 - j) * rowBytes;
    for (std::size_t i = 0; i < width; ++i) {
      const COLORREF c = image.pixels[j * width + i];
      row[i * 3] = GetBValue(c);
      row[i * 3 + 1] = GetGValue(c);
      row[i * 3 + 2] = GetRValue(c);
    }
  }
  return out;
}
