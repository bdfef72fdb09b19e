// From a picture's bytes to what goes onto the field, with a fake codec behind the header check:
// refusals come before the codec runs, the codec's rows are kept only as far as the field needs
// them, a clipped picture gives exactly the cells a placement of the whole picture gives, and a
// fitted one is the area average at the fitted size.
#include "picture/picture_decode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/cell_grid.h"
#include "editing/picture_placement.h"
#include "picture/bmp_decoder.h"
#include "picture/picture_fit.h"
#include "picture/picture_header.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/fake_picture_codec.h"
#include "tests/support/gif_writer.h"
#include "tests/support/png_test_files.h"

namespace {

constexpr int FIELD_W = 372, FIELD_H = 297;

CLoadedImage RandomPicture(int width, int height, std::uint32_t seed) {
  std::mt19937 rng(seed);
  CLoadedImage image{width, height, {}};
  for (int k = 0; k < width * height; ++k) image.pixels.push_back(rng() & 0xFFFFFFu);
  return image;
}

// A GIF of frames frames of width x height, each declared over the whole screen and left empty.
std::vector<std::uint8_t> GifFrames(int width, int height, int frames) {
  GifImage image{width, height, {RGB(0, 0, 0), RGB(255, 255, 255)}, {}, -1, frames};
  return GifBytes(image);
}

CPictureRequest Request(bool fit = false) {
  return CPictureRequest{MAX_IMPORT_PIXELS, FIELD_W, FIELD_H, fit};
}

std::vector<COLORREF> PlacedCells(const CLoadedImage& image) {
  std::vector<COLORREF> cells(GRID_CELLS, RGB(255, 255, 255));
  PlacePicture(cells.data(), FIELD_W, FIELD_H, image);
  return cells;
}

// The same cells whichever way the picture came: our BMP decoder or a codec, the new path
// keeping only the field's part, or a placement of the whole picture.
TEST(DecodePicture, AClippedPictureGivesTheCellsOfAPlacementOfTheWholePicture) {
  const struct {
    int width, height;
  } sizes[] = {{500, 400}, {373, 298}, {374, 299}, {372, 297}, {1000, 10}, {10, 1000}, {100, 51}};
  std::uint32_t seed = 1;
  for (const auto& size : sizes) {
    SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
    const CLoadedImage whole = RandomPicture(size.width, size.height, seed++);
    const std::vector<COLORREF> expected = PlacedCells(whole);

    CFakePictureCodec codec;
    codec.picture = whole;
    // A codec may leave out the rows the field does not show.
    for (bool skipsUnkept : {false, true}) {
      codec.skipsUnkept = skipsUnkept;
      const CImageLoadResult png =
          DecodePicture(PngClaiming(size.width, size.height), Request(), codec);
      ASSERT_TRUE(png.ok) << png.error << (skipsUnkept ? ", unkept rows left out" : "");
      EXPECT_LE(png.image.width, FIELD_W);
      EXPECT_LE(png.image.height, FIELD_H);
      EXPECT_TRUE(PlacedCells(png.image) == expected);
    }

    const BmpPicture bmp{whole.width, whole.height, whole.pixels};
    const CImageLoadResult read = DecodePicture(BmpBytes(bmp, 24), Request(), codec);
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_TRUE(PlacedCells(read.image) == expected);
    EXPECT_EQ(codec.decodes, 2) << "a BMP went to the codec";
  }
}

TEST(DecodePicture, AFittedPictureIsTheAreaAverageAtTheFittedSizeAndASmallOneStaysWhole) {
  const struct {
    int width, height;
    CPictureSize fitted;
  } cases[] = {{744, 594, {372, 297}},
               {600, 400, {372, 248}},
               {300, 900, {99, 297}},
               {372, 297, {372, 297}},
               {50, 40, {50, 40}}};
  std::uint32_t seed = 10;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    const CLoadedImage whole = RandomPicture(c.width, c.height, seed++);
    CFakePictureCodec codec;
    codec.picture = whole;
    const CImageLoadResult fitted =
        DecodePicture(PngClaiming(c.width, c.height), Request(true), codec);
    ASSERT_TRUE(fitted.ok) << fitted.error;
    ASSERT_EQ((CPictureSize{fitted.image.width, fitted.image.height}), c.fitted);
    // The codec is told the box, so that a decoder that can reduce while it decodes may.
    EXPECT_EQ(codec.lastRequest.fitWidth, FIELD_W);
    EXPECT_EQ(codec.lastRequest.fitHeight, FIELD_H);
    EXPECT_EQ(codec.lastRequest.maxPixels, MAX_IMPORT_PIXELS);
    if (c.fitted == CPictureSize{c.width, c.height}) {
      EXPECT_EQ(fitted.image.pixels, whole.pixels);
      continue;
    }
    CAreaAverage average(c.width, c.height, c.fitted.width, c.fitted.height);
    for (int y = 0; y < c.height; ++y) {
      average.AddRow(y, whole.pixels.data() + static_cast<std::size_t>(y) * c.width);
    }
    EXPECT_TRUE(fitted.image.pixels == average.Take().pixels);
  }
}

TEST(DecodePicture, WithoutAFieldTheWholePictureIsKeptAndNoFitIsAsked) {
  const CLoadedImage whole = RandomPicture(400, 300, 4);
  CFakePictureCodec codec;
  codec.picture = whole;
  const CImageLoadResult loaded = DecodePicture(PngClaiming(400, 300), CPictureRequest{}, codec);
  ASSERT_TRUE(loaded.ok) << loaded.error;
  EXPECT_EQ(loaded.image.pixels, whole.pixels);
  EXPECT_EQ(codec.lastRequest.fitWidth, 0);
  EXPECT_EQ(codec.lastRequest.fitHeight, 0);
}

// What is refused before the codec runs, by our own reading of the bytes, and what the codec's
// own refusal or a short delivery becomes.
TEST(DecodePicture, RefusesBeforeTheCodecRunsOrWhenItsRowsDoNotAddUp) {
  std::vector<std::uint8_t> damaged = PngClaiming(10, 10);
  std::vector<std::uint8_t> large = PngClaiming(10, 10);
  large.resize(MAX_PICTURE_FILE_BYTES + 1);
  damaged[20] ^= 1;
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::optional<CLoadedImage> delivered;
    int announcedHeight;
    int rowsBeforeRefusal;
    std::string reason;
    int decodes;
    int leavesOut = -1;
  } cases[] = {
      {"no picture", {'h', 'e', 'l', 'l', 'o'}, std::nullopt, 0, 0, NOT_A_PICTURE_REASON, 0},
      {"more bytes than a picture file may have", large, std::nullopt, 0, 0,
       PictureFileTooLargeReason(), 0},
      {"damaged", damaged, std::nullopt, 0, 0, DAMAGED_PICTURE_REASON, 0},
      {"a header of 100000 x 100000 in a few bytes", PngClaiming(100000, 100000), std::nullopt, 0,
       0,
       "the picture is 100,000 x 100,000 pixels, 10,000 megapixels, and the largest that can be "
       "read is 64 megapixels",
       0},
      {"16 bits a channel over half the limit", PngClaiming(6000, 6000, 16), std::nullopt, 0, 0,
       "the picture is 6000 x 6000 pixels, 36 megapixels at 16 bits a channel, and the largest "
       "such picture that can be read is 32 megapixels",
       0},
      {"the codec's own refusal", PngClaiming(5000, 5000, 16), std::nullopt, 0, 0,
       "the fake codec has no picture", 1},
      {"a partial picture before the refusal", PngClaiming(8, 8), std::nullopt, 0, 4,
       "the fake codec has no picture", 1},
      {"fewer rows than announced", PngClaiming(8, 8),
       CLoadedImage{8, 2, std::vector<COLORREF>(16, 0)}, 8, 0, DAMAGED_PICTURE_REASON, 1},
      {"more pixels announced than the limit", PngClaiming(8, 8),
       CLoadedImage{70000, 1, std::vector<COLORREF>(70000, 0)}, 1000, 0, DAMAGED_PICTURE_REASON, 1},
      {"GIF frames together over the limit", GifFrames(4000, 3200, 6), std::nullopt, 0, 0,
       "the picture's 6 frames have 76.8 megapixels together, and the most that can be read in "
       "all frames of a picture is 64 megapixels",
       0},
      {"GIF frames together at the limit", GifFrames(4000, 3200, 5), std::nullopt, 0, 0,
       "the fake codec has no picture", 1},
      {"a kept row left out", PngClaiming(8, 8), CLoadedImage{8, 8, std::vector<COLORREF>(64, 0)},
       0, 0, DAMAGED_PICTURE_REASON, 1, 5},
      {"the last row left out", PngClaiming(8, 8), CLoadedImage{8, 8, std::vector<COLORREF>(64, 0)},
       0, 0, DAMAGED_PICTURE_REASON, 1, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CFakePictureCodec codec;
    codec.rowsBeforeRefusal = c.rowsBeforeRefusal;
    codec.picture = c.delivered;
    codec.announcedHeight = c.announcedHeight;
    codec.leavesOut = c.leavesOut;
    const CImageLoadResult loaded = DecodePicture(c.bytes, Request(true), codec);
    EXPECT_FALSE(loaded.ok);
    EXPECT_EQ(loaded.error, c.reason);
    EXPECT_TRUE(loaded.image.pixels.empty());
    EXPECT_EQ(codec.decodes, c.decodes);
  }
}

}  // namespace
