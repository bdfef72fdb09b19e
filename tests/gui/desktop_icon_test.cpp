// The desktop's PNG icons, read back by Qt's own PNG reader: every size shows the picture of the
// window's icon, and the encoder keeps each pixel's colour and alpha at any image size.
#include <QImage>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "packaging/png_writer.h"
#include "platform/resource_lookup.h"
#include "shell/icon_pattern.h"
#include "shell/resource_ids.h"

namespace {

QImage Decode(const std::vector<std::uint8_t>& png) {
  QImage image;
  image.loadFromData(png.data(), int(png.size()), "PNG");
  return image;
}

// The number of pixels of a decoded image that differ from the expected 0xAARRGGBB ones.
int Mismatches(const QImage& image, int width, const std::vector<std::uint32_t>& expected) {
  int wrong = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) != expected[std::size_t(y) * width + x]) ++wrong;
    }
  }
  return wrong;
}

std::vector<std::uint32_t> IconAt(int size) {
  const IconField field = GrowIconField();
  std::vector<std::uint32_t> pixels(std::size_t(size) * size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x)
      pixels[std::size_t(y) * size + x] = IconPixelAt(field, size, x, y);
  }
  return pixels;
}

// The sizes the desktop gets; from 128 up the image data needs more than one stored block.
TEST(DesktopIcon, EachSizeDecodesToThePattern) {
  for (int size : {16, 32, 48, 64, 128, 256}) {
    SCOPED_TRACE(size);
    const std::vector<std::uint32_t> pixels = IconAt(size);
    const QImage image = Decode(EncodePng(size, size, pixels.data()));
    ASSERT_FALSE(image.isNull());
    ASSERT_EQ(image.size(), QSize(size, size));
    EXPECT_EQ(Mismatches(image, size, pixels), 0);
  }
}

// Every size of either platform, also the 24 pixels of Windows that are no multiple of the
// cells, is opaque and shows at the middle of each cell's square that cell's colour, or the
// ground where the cell is empty.
TEST(DesktopIcon, EverySizeShowsEachCellAtItsPlace) {
  const IconField field = GrowIconField();
  const std::uint32_t ground = IconAt(ICON_CELLS)[0];  // the corner cell is empty
  ASSERT_EQ(field[0], 0u);
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    SCOPED_TRACE(size);
    const std::vector<std::uint32_t> pixels = IconAt(size);
    int wrong = 0;
    for (std::uint32_t p : pixels) wrong += (p >> 24) != 0xFF;
    for (int cy = 0; cy < ICON_CELLS; ++cy) {
      for (int cx = 0; cx < ICON_CELLS; ++cx) {
        const std::uint32_t cell = field[std::size_t(cy) * ICON_CELLS + cx];
        const int x = (2 * cx + 1) * size / (2 * ICON_CELLS);
        const int y = (2 * cy + 1) * size / (2 * ICON_CELLS);
        wrong += pixels[std::size_t(y) * size + x] != (cell != 0 ? 0xFF000000u | cell : ground);
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

// The window shows the same two images that the 32 and 16 pixel PNG files hold.
TEST(DesktopIcon, WindowIconIsThePattern) {
  const HICON icon = FindIconResource(IDR_MAINFRAME);
  ASSERT_NE(icon, nullptr);
  for (const IconImage& image : {icon->large, icon->small}) {
    SCOPED_TRACE(image.size);
    const std::vector<std::uint32_t> expected = IconAt(image.size);
    EXPECT_EQ(std::vector<std::uint32_t>(image.pixels, image.pixels + expected.size()), expected);
  }
}

// Channels and alpha each carry their own value, in an image whose rows are not a multiple of
// four bytes and whose data crosses stored-block boundaries in the middle of rows.
TEST(DesktopIcon, EncoderKeepsEveryChannelAndAlpha) {
  constexpr int width = 301, height = 113;
  std::vector<std::uint32_t> pixels(std::size_t(width) * height);
  std::uint32_t state = 12345;
  for (std::uint32_t& p : pixels) {
    state = state * 1664525u + 1013904223u;
    p = state | 0x01000000u;  // alpha of at least 1, so that no colour is lost to transparency
  }
  const QImage image = Decode(EncodePng(width, height, pixels.data()));
  ASSERT_EQ(image.size(), QSize(width, height));
  EXPECT_EQ(Mismatches(image.convertToFormat(QImage::Format_ARGB32), width, pixels), 0);
}

}  // namespace
