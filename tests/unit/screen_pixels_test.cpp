// The conversion to the screen's pixel order: the portable path against hand-worked pixels, and
// the AVX2 path against the portable one on random pixels of widths around the vector's eight,
// at every alignment of the rows, with the pixels beyond the row left untouched.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/screen_pixels.h"

namespace {

TEST(ScreenPixels, RedAndBlueSwapAndTheTopByteIsOpaque) {
  const COLORREF cells[] = {0x000000FFu, 0x0000FF00u, 0x00FF0000u, 0x00123456u, 0xAB123456u};
  const std::uint32_t screen[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFF563412u, 0xFF563412u};
  std::uint32_t out[5] = {};
  ToScreenOrderPortable(cells, out, 5);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(out[k], screen[k]) << "pixel " << k;
  ToScreenOrder(cells, out, 5);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(out[k], screen[k]) << "pixel " << k << ", chosen path";
}

TEST(ScreenPixels, TheVectorPathMatchesThePortableOneAtOddWidths) {
  if (!ScreenOrderHasAvx2()) GTEST_SKIP() << "no AVX2 on this processor";
  std::mt19937 rng(99);
  constexpr std::uint32_t UNTOUCHED = 0x5A5A5A5Au;
  for (const int width : {0, 1, 3, 7, 8, 9, 15, 16, 17, 31, 33, 371, 372, 373, 380}) {
    for (const int offset : {0, 1, 3}) {
      std::vector<COLORREF> from(static_cast<std::size_t>(width + offset + 1));
      for (COLORREF& c : from) c = rng();
      std::vector<std::uint32_t> portable(from.size() + 1, UNTOUCHED);
      std::vector<std::uint32_t> vector(from.size() + 1, UNTOUCHED);
      ToScreenOrderPortable(from.data() + offset, portable.data() + offset, width);
      ToScreenOrderAvx2(from.data() + offset, vector.data() + offset, width);
      EXPECT_EQ(vector, portable) << "width " << width << ", offset " << offset;
      EXPECT_EQ(vector[static_cast<std::size_t>(offset + width)], UNTOUCHED);
    }
  }
}

}  // namespace
