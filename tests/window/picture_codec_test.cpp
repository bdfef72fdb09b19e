// The layer's picture codec on the shared case table: every PNG and GIF case exactly, every
// JPEG case within its compression error of the picture it was made from and close to the Qt
// layer's decoding; damaged files refused as such with no row delivered, a picture that only
// claims to be huge refused before its pixels exist, and the PNG encoder's files read back as
// they were written, 8-bit RGB.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <iostream>
#include <string>
#include <variant>
#include <vector>

#include "picture/picture_decode.h"
#include "picture/picture_fit.h"
#include "picture/picture_limits.h"
#include "tests/support/picture_codec_cases.h"
#include "tests/window/window_driver.h"

namespace {

// A 1:1 request with room for every case.
const CPictureRequest WHOLE_PICTURE{MAX_IMPORT_PIXELS, 4096, 4096, false};

// Counts what a codec hands over.
class CRowCounter : public IPictureRows {
 public:
  void Begin(int, int) override { ++begun; }
  void Row(int, const COLORREF*) override { ++rows; }
  int begun = 0;
  int rows = 0;
};

// The first pixel where two pictures of the same size differ, for the failure message.
std::string FirstDifference(const CLoadedImage& got, const CLoadedImage& want) {
  for (std::size_t i = 0; i < want.pixels.size(); ++i) {
    if (got.pixels[i] != want.pixels[i]) {
      return "first difference at (" + std::to_string(i % want.width) + ", " +
             std::to_string(i / want.width) + "): " + std::to_string(got.pixels[i]) +
             " instead of " + std::to_string(want.pixels[i]);
    }
  }
  return "none";
}

// A case's name as a test's name: letters and digits, the rest underscores.
std::string TestName(const std::string& caseName) {
  std::string name;
  for (char ch : caseName) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name;
}

class PictureCodecTable : public ::testing::TestWithParam<PictureCodecCase> {};

TEST_P(PictureCodecTable, GiveTheCellsOfTheStoredPixels) {
  const PictureCodecCase& c = GetParam();
  const CImageLoadResult loaded = DecodePicture(c.file, WHOLE_PICTURE, LayerPictureCodec());
  ASSERT_TRUE(loaded.ok) << loaded.error;
  ASSERT_EQ(loaded.image.width, c.expected.width);
  ASSERT_EQ(loaded.image.height, c.expected.height);
  if (c.tolerance == 0) {
    EXPECT_EQ(loaded.image.pixels, c.expected.pixels) << FirstDifference(loaded.image, c.expected);
    return;
  }
  const int fromSource = LargestChannelDifference(loaded.image, c.expected);
  std::cout << c.name << ": at most " << fromSource << " levels from the source picture\n";
  EXPECT_LE(fromSource, c.tolerance);
  ASSERT_EQ(c.reference.width, c.expected.width) << "no reference decoding of " << c.fileName;
  ASSERT_EQ(c.reference.height, c.expected.height);
  EXPECT_LE(LargestChannelDifference(loaded.image, c.reference), c.referenceTolerance);
}

// A field smaller than the picture on both sides keeps its middle, which the codec may read
// without the rows around it: the cells must be exactly those of the whole decoding.
TEST_P(PictureCodecTable, ClippedKeepTheMiddleOfTheWholeDecoding) {
  const PictureCodecCase& c = GetParam();
  const CImageLoadResult whole = DecodePicture(c.file, WHOLE_PICTURE, LayerPictureCodec());
  ASSERT_TRUE(whole.ok) << whole.error;
  const int fieldWidth = std::max(1, whole.image.width - 3);
  const int fieldHeight = std::max(1, whole.image.height / 2);
  const CImageLoadResult clipped =
      DecodePicture(c.file, CPictureRequest{MAX_IMPORT_PIXELS, fieldWidth, fieldHeight, false},
                    LayerPictureCodec());
  ASSERT_TRUE(clipped.ok) << clipped.error;
  const CPictureSpan columns = PlacedSpan(whole.image.width, fieldWidth);
  const CPictureSpan rows = PlacedSpan(whole.image.height, fieldHeight);
  CLoadedImage middle{columns.end - columns.first, rows.end - rows.first, {}};
  for (int y = rows.first; y < rows.end; ++y) {
    for (int x = columns.first; x < columns.end; ++x)
      middle.pixels.push_back(whole.image.Pixel(x, y));
  }
  ASSERT_EQ(clipped.image.width, middle.width);
  ASSERT_EQ(clipped.image.height, middle.height);
  EXPECT_EQ(clipped.image.pixels, middle.pixels) << FirstDifference(clipped.image, middle);
}

INSTANTIATE_TEST_SUITE_P(Table, PictureCodecTable, ::testing::ValuesIn(PictureCodecCases()),
                         [](const auto& info) { return TestName(info.param.name); });

class DamagedPictureTable : public ::testing::TestWithParam<DamagedPictureCase> {};

TEST_P(DamagedPictureTable, AreRefusedAsDamagedWithoutARow) {
  const DamagedPictureCase& c = GetParam();
  const CImageLoadResult loaded = DecodePicture(c.file, WHOLE_PICTURE, LayerPictureCodec());
  EXPECT_FALSE(loaded.ok);
  EXPECT_EQ(loaded.error, PICTURE_DAMAGED);
  if (!c.decoderRefuses) return;

  CRowCounter rows;
  const auto refusal =
      LayerPictureCodec().Decode(c.file, CDecodeRequest{MAX_IMPORT_PIXELS, 0, 0}, rows);
  ASSERT_TRUE(refusal.has_value()) << "the codec took it";
  EXPECT_EQ(*refusal, PICTURE_DAMAGED);
  EXPECT_EQ(rows.rows, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, DamagedPictureTable, ::testing::ValuesIn(DamagedPictureCases()),
                         [](const auto& info) { return TestName(info.param.name); });

// The codec refuses it on its own, without the header check before it, and without making
// room for ten billion pixels (which would fail or take the machine's memory).
TEST(PictureCodec, RefusesAHugePictureBeforeItsPixels) {
  const std::vector<std::uint8_t> file = HugePngFile();
  ASSERT_LT(file.size(), 1000u);
  CRowCounter rows;
  const auto refusal =
      LayerPictureCodec().Decode(file, CDecodeRequest{MAX_IMPORT_PIXELS, 0, 0}, rows);
  ASSERT_TRUE(refusal.has_value());
  EXPECT_EQ(*refusal, PictureTooLargeReason(100000, 100000, MAX_IMPORT_PIXELS));
  EXPECT_EQ(rows.begun, 0);
  EXPECT_FALSE(DecodePicture(file, WHOLE_PICTURE, LayerPictureCodec()).ok);
}

// Refused by the frames' pixels together before any decoder opens the file, since some decode
// every frame of a GIF as soon as they open one.
TEST(PictureCodec, RefusesAGifWhoseFramesTogetherAreOverTheLimit) {
  const std::vector<std::uint8_t> file = ManyFramesGifFile();
  ASSERT_LT(file.size(), 1000u);
  const std::int64_t pixels = std::int64_t{MANY_FRAMES} * MANY_FRAMES_SIDE * MANY_FRAMES_SIDE;
  ASSERT_LE(std::int64_t{MANY_FRAMES_SIDE} * MANY_FRAMES_SIDE, MAX_IMPORT_PIXELS);
  ASSERT_GT(pixels, MAX_IMPORT_PIXELS);
  for (bool fit : {false, true}) {
    const CImageLoadResult loaded =
        DecodePicture(file, CPictureRequest{MAX_IMPORT_PIXELS, 372, 297, fit}, LayerPictureCodec());
    EXPECT_FALSE(loaded.ok);
    EXPECT_EQ(loaded.error, FramesTooLargeReason(MANY_FRAMES, pixels, MAX_IMPORT_PIXELS));
  }
}

std::uint32_t Big32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
         std::uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

TEST(PictureCodec, WritesPngThatReadsBackAsTheSamePixels) {
  // Every channel at its ends and in between, with red, green and blue apart.
  CLoadedImage picture{37, 23, {}};
  for (int j = 0; j < picture.height; ++j) {
    for (int i = 0; i < picture.width; ++i) {
      picture.pixels.push_back(RGB(static_cast<std::uint8_t>(i * 7),
                                   static_cast<std::uint8_t>(j * 11),
                                   static_cast<std::uint8_t>((i * j) % 2 ? 255 : i + j)));
    }
  }
  const auto encoded = LayerPictureCodec().EncodePng(picture);
  ASSERT_TRUE(std::holds_alternative<std::vector<std::uint8_t>>(encoded))
      << std::get<std::string>(encoded);
  const auto& file = std::get<std::vector<std::uint8_t>>(encoded);
  // The signature, then IHDR: width, height, 8 bits a channel, colour type 2 (RGB, no alpha).
  ASSERT_GE(file.size(), 33u);
  EXPECT_EQ(std::string(file.begin() + 12, file.begin() + 16), "IHDR");
  EXPECT_EQ(Big32(file, 16), 37u);
  EXPECT_EQ(Big32(file, 20), 23u);
  EXPECT_EQ(file[24], 8);
  EXPECT_EQ(file[25], 2);

  const CImageLoadResult loaded = DecodePicture(file, WHOLE_PICTURE, LayerPictureCodec());
  ASSERT_TRUE(loaded.ok) << loaded.error;
  EXPECT_EQ(loaded.image.width, picture.width);
  EXPECT_EQ(loaded.image.height, picture.height);
  EXPECT_EQ(loaded.image.pixels, picture.pixels);
}

}  // namespace
