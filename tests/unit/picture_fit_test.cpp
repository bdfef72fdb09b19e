// The fit arithmetic on its own: the part of a picture a centred placement keeps, the fitted
// size for every shape, and area averaging checked against its properties (uniform stays
// uniform, an exact 2:1 reduction is the block mean, a line keeps its share) and against a
// brute-force average over the common grid of both sizes.
#include "picture/picture_fit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

CLoadedImage RandomPicture(int width, int height, std::uint32_t seed) {
  std::mt19937 rng(seed);
  CLoadedImage image{width, height, {}};
  for (int k = 0; k < width * height; ++k) image.pixels.push_back(rng() & 0xFFFFFFu);
  return image;
}

CLoadedImage Reduced(const CLoadedImage& image, int outWidth, int outHeight) {
  CAreaAverage average(image.width, image.height, outWidth, outHeight);
  for (int y = 0; y < image.height; ++y) {
    average.AddRow(y, image.pixels.data() + static_cast<std::size_t>(y) * image.width);
  }
  return average.Take();
}

TEST(PlacedSpan, KeepsAllOfAPictureThatFitsAndTheMiddleOfOneThatDoesNot) {
  const struct {
    int size, field, first, end;
  } cases[] = {
      {10, 20, 0, 10}, {20, 20, 0, 20},       {21, 20, 0, 20}, {22, 20, 1, 21},
      {23, 20, 1, 21}, {1000, 297, 351, 648}, {1, 1, 0, 1},    {2, 1, 0, 1},
  };
  for (const auto& c : cases) {
    const CPictureSpan span = PlacedSpan(c.size, c.field);
    EXPECT_EQ(span.first, c.first) << c.size << " in " << c.field;
    EXPECT_EQ(span.end, c.end) << c.size << " in " << c.field;
  }
}

TEST(FittedSize, KeepsTheAspectFillsOneSideAndNeverEnlarges) {
  const struct {
    int width, height;
    CPictureSize fitted;
  } cases[] = {
      {372, 297, {372, 297}},   {100, 50, {100, 50}},     {1, 1, {1, 1}},
      {744, 594, {372, 297}},   {6000, 4000, {372, 248}}, {4000, 6000, {198, 297}},
      {1000, 100, {372, 37}},   {100, 1000, {30, 297}},   {373, 297, {372, 296}},
      {372, 298, {371, 297}},   {100000, 1, {372, 1}},    {1, 100000, {1, 297}},
      {15625, 4096, {372, 98}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FittedSize(c.width, c.height, 372, 297), c.fitted) << c.width << " x " << c.height;
  }
}

TEST(AreaAverage, AUniformPictureStaysUniform) {
  const COLORREF colour = RGB(13, 200, 77);
  const struct {
    int width, height, outWidth, outHeight;
  } cases[] = {{7, 5, 3, 2}, {1000, 3, 372, 1}, {5, 5, 5, 5}, {13, 97, 1, 1}, {600, 400, 372, 248}};
  for (const auto& c : cases) {
    const CLoadedImage image{
        c.width, c.height,
        std::vector<COLORREF>(static_cast<std::size_t>(c.width) * c.height, colour)};
    const CLoadedImage out = Reduced(image, c.outWidth, c.outHeight);
    ASSERT_EQ(out.width, c.outWidth);
    ASSERT_EQ(out.height, c.outHeight);
    EXPECT_EQ(out.pixels, std::vector<COLORREF>(out.pixels.size(), colour));
  }
}

TEST(AreaAverage, AnExactTwoToOneReductionIsTheBlockMean) {
  const CLoadedImage image = RandomPicture(8, 6, 3);
  const CLoadedImage out = Reduced(image, 4, 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) {
      const COLORREF block[4] = {image.Pixel(2 * x, 2 * y), image.Pixel(2 * x + 1, 2 * y),
                                 image.Pixel(2 * x, 2 * y + 1), image.Pixel(2 * x + 1, 2 * y + 1)};
      const auto mean = [&](std::uint8_t (*channel)(COLORREF)) {
        int sum = 0;
        for (COLORREF c : block) sum += channel(c);
        return static_cast<std::uint8_t>((sum + 2) / 4);
      };
      const auto r = [](COLORREF c) { return GetRValue(c); };
      const auto g = [](COLORREF c) { return GetGValue(c); };
      const auto b = [](COLORREF c) { return GetBValue(c); };
      EXPECT_EQ(out.Pixel(x, y), RGB(mean(r), mean(g), mean(b))) << x << "," << y;
    }
  }
}

// A white column one pixel wide on black, at every place across a picture of 10 columns reduced
// to 4: the columns it overlaps take its light in proportion, 4/10 of white in all, and no other
// column takes any.
TEST(AreaAverage, AOnePixelLineKeepsItsShare) {
  for (int column = 0; column < 10; ++column) {
    CLoadedImage image{10, 3, std::vector<COLORREF>(30, RGB(0, 0, 0))};
    for (int y = 0; y < 3; ++y) image.pixels[static_cast<std::size_t>(y) * 10 + column] = 0xFFFFFF;
    const CLoadedImage out = Reduced(image, 4, 3);
    // The line spans [4 * column, 4 * column + 4) of the 40 units; result column x spans
    // [10 * x, 10 * x + 10).
    int total = 0;
    for (int x = 0; x < 4; ++x) {
      const int overlap =
          std::max(0, std::min(4 * column + 4, 10 * x + 10) - std::max(4 * column, 10 * x));
      const int level = GetRValue(out.Pixel(x, 1));
      EXPECT_EQ(level, (255 * overlap + 5) / 10) << "line at " << column << ", column " << x;
      total += level;
    }
    EXPECT_NEAR(total, 102, 1) << "line at " << column;
  }
}

// The column sums of a picture more than 16,843,009 rows tall would not fit 32 bits (255 times
// the height), so such a picture is summed wider: white stays white just past that height, as
// it does just at it.
TEST(AreaAverage, APictureTooTallForNarrowSumsStaysExact) {
  const COLORREF white = RGB(255, 255, 255);
  const COLORREF row[2] = {white, RGB(0, 0, 0)};
  for (int height : {16'843'009, 16'843'010}) {
    CAreaAverage average(2, height, 2, 2);
    for (int y = 0; y < height; ++y) average.AddRow(y, row);
    EXPECT_EQ(average.Take().pixels, (std::vector<COLORREF>{white, 0, white, 0})) << height;
  }
}

// Each source pixel cut into outWidth x outHeight pieces and each result pixel made of width x
// height pieces: the mean over its pieces, rounded, is the exact area average.
CLoadedImage BruteForce(const CLoadedImage& image, int outWidth, int outHeight) {
  CLoadedImage out{outWidth, outHeight, {}};
  const std::uint64_t area = static_cast<std::uint64_t>(image.width) * image.height;
  for (int y = 0; y < outHeight; ++y) {
    for (int x = 0; x < outWidth; ++x) {
      std::uint64_t sum[3] = {0, 0, 0};
      for (int v = y * image.height; v < (y + 1) * image.height; ++v) {
        for (int u = x * image.width; u < (x + 1) * image.width; ++u) {
          const COLORREF c = image.Pixel(u / outWidth, v / outHeight);
          sum[0] += GetRValue(c);
          sum[1] += GetGValue(c);
          sum[2] += GetBValue(c);
        }
      }
      const auto level = [&](int ch) {
        return static_cast<std::uint8_t>((sum[ch] + area / 2) / area);
      };
      out.pixels.push_back(RGB(level(0), level(1), level(2)));
    }
  }
  return out;
}

TEST(AreaAverage, EqualsTheAverageOverTheCommonGridForAnyRatio) {
  const struct {
    int width, height, outWidth, outHeight;
  } cases[] = {{37, 23, 11, 7}, {9, 9, 4, 4}, {50, 7, 49, 3}, {31, 17, 1, 17}, {12, 12, 5, 12}};
  std::uint32_t seed = 1;
  for (const auto& c : cases) {
    const CLoadedImage image = RandomPicture(c.width, c.height, seed++);
    EXPECT_EQ(Reduced(image, c.outWidth, c.outHeight).pixels,
              BruteForce(image, c.outWidth, c.outHeight).pixels)
        << c.width << " x " << c.height << " to " << c.outWidth << " x " << c.outHeight;
  }
}

}  // namespace
