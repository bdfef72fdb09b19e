// The BMP decoder on its own: the table of variants (exact pixels or the exact reason), files
// cut short at every length, run-length data that strays past the picture's edges, and the
// pixel limit with the message that names it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "picture/bmp_decoder.h"
#include "picture/picture_limits.h"
#include "tests/support/bmp_cases.h"
#include "tests/support/bmp_writer.h"

namespace {

CImageLoadResult Decode(const std::vector<std::uint8_t>& file,
                        std::int64_t maxPixels = BMP_CASE_MAX_PIXELS) {
  return DecodeBmp(file, maxPixels);
}

class BmpTable : public ::testing::TestWithParam<BmpCase> {};

TEST_P(BmpTable, DecodesToItsPixelsOrGivesItsReason) {
  const BmpCase& c = GetParam();
  const CImageLoadResult loaded = Decode(c.file);
  if (!c.reason.empty()) {
    EXPECT_FALSE(loaded.ok);
    EXPECT_EQ(loaded.error, c.reason);
    EXPECT_TRUE(loaded.image.pixels.empty());
    return;
  }
  ASSERT_TRUE(loaded.ok) << loaded.error;
  ASSERT_EQ(loaded.image.width, c.expected.width);
  ASSERT_EQ(loaded.image.height, c.expected.height);
  for (int j = 0; j < c.expected.height; ++j) {
    for (int i = 0; i < c.expected.width; ++i) {
      ASSERT_EQ(loaded.image.Pixel(i, j), c.expected.At(i, j)) << "pixel " << i << "," << j;
    }
  }
}

// A file cut anywhere before its end is refused as short; run-length data may lose only the
// codes after its last pixel, and then still shows every pixel.
TEST_P(BmpTable, EveryShorterFileIsRefusedOrTheSame) {
  const BmpCase& c = GetParam();
  if (!c.reason.empty()) return;
  const std::uint32_t compression = c.file.size() > 34 ? c.file[30] : 0;
  const bool rle = c.file[14] >= 20 && (compression == BMP_RLE8 || compression == BMP_RLE4);
  for (std::size_t length = 2; length < c.file.size(); ++length) {
    const CImageLoadResult cut = Decode(TruncatedBmp(c.file, length));
    if (cut.ok && rle) {
      EXPECT_EQ(cut.image.pixels, c.expected.pixels) << length << " bytes";
      continue;
    }
    ASSERT_FALSE(cut.ok) << length << " of " << c.file.size() << " bytes";
    EXPECT_EQ(cut.error, "the file ends before its picture does") << length << " bytes";
  }
}

INSTANTIATE_TEST_SUITE_P(Bmp, BmpTable, ::testing::ValuesIn(BmpCases()),
                         [](const auto& info) { return info.param.name; });

// Runs that reach past the right edge are cut there, a delta past it drops the rest of the row,
// and a delta past the bottom ends the picture; nothing is written outside it.
TEST(BmpRle, DataPastTheEdgesIsCutOff) {
  BmpLayout layout;
  layout.bitsPerPixel = 8;
  layout.compression = BMP_RLE8;
  layout.palette = {RGB(1, 1, 1), RGB(2, 2, 2), RGB(3, 3, 3)};
  // 3 x 2, stored from the bottom row.
  // clang-format off
  const std::vector<std::uint8_t> data = {
      5, 1,              // a run of five on a row of three
      0, 2, 9, 0,        // a delta past the right edge
      0, 3, 2, 2, 2, 0,  // absolute pixels there are dropped
      0, 0,              // end of line
      0, 2, 1, 0,        // one pixel in
      1, 2,              // one pixel
      0, 2, 0, 7,        // past the bottom: the picture is complete
      200, 1};           // never read
  // clang-format on
  const CImageLoadResult loaded = DecodeBmp(BmpFile(layout, 3, 2, data), 100);
  ASSERT_TRUE(loaded.ok) << loaded.error;
  const std::vector<COLORREF> expected = {RGB(1, 1, 1), RGB(3, 3, 3), RGB(1, 1, 1),
                                          RGB(2, 2, 2), RGB(2, 2, 2), RGB(2, 2, 2)};
  EXPECT_EQ(loaded.image.pixels, expected);
}

// The limit counts pixels, whatever their shape, and its message names both sizes; a square
// limit is also given as its side.
TEST(BmpLimit, IsCheckedOnTheClaimedSizeAndNamed) {
  const std::vector<std::uint8_t> file =
      BmpBytes(BmpPicture{4, 3, std::vector<COLORREF>(12, 7)}, 24);
  EXPECT_TRUE(Decode(file, 12).ok);
  const CImageLoadResult refused = Decode(file, 11);
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.error,
            "the picture is 4 x 3 pixels, and the largest that can be read is 11 pixels");
  EXPECT_EQ(PictureTooLargeReason(10000, 10000, BMP_CASE_MAX_PIXELS),
            "the picture is 10,000 x 10,000 pixels, 100 megapixels, and the largest that can be "
            "read is 64 megapixels");
  // Over the limit by a single pixel still reads as more than the limit.
  EXPECT_EQ(PictureTooLargeReason(64000001, 1, BMP_CASE_MAX_PIXELS),
            "the picture is 64,000,001 x 1 pixels, 64.1 megapixels, and the largest that can be "
            "read is 64 megapixels");
  EXPECT_EQ(PictureTooLargeReason(6000, 6000, 32'000'000, true),
            "the picture is 6000 x 6000 pixels, 36 megapixels at 16 bits a channel, and the "
            "largest such picture that can be read is 32 megapixels");
  EXPECT_EQ(PictureTooLargeReason(2147483647, 12345, 1000000),
            "the picture is 2,147,483,647 x 12,345 pixels, 26,510,685.7 megapixels, and the "
            "largest that can be read is 1 megapixel");
  EXPECT_EQ(PictureTooLargeReason(300, 300, 65536),
            "the picture is 300 x 300 pixels, and the largest that can be read is 65,536 pixels "
            "(256 x 256)");
  // The largest a header can claim, bottom-up and top-down, without an overflow.
  for (const std::int32_t height : {INT32_MAX, INT32_MIN}) {
    const CImageLoadResult huge = Decode(BmpWithClaimedSize(file, INT32_MAX, height));
    EXPECT_FALSE(huge.ok);
    EXPECT_EQ(huge.error.rfind("the picture is 2,147,483,647 x 2,147,483,64", 0), 0u) << huge.error;
  }
}

}  // namespace
