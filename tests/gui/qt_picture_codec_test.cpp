// What only the Qt layer's codec has: its decodings of the case table's JPEG files are the
// checked-in references, exactly, and a JPEG fitted to a smaller box is decoded reduced by
// libjpeg's own factors, sized by the picture as it is shown, and close to the full picture.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <cmath>
#include <cstdint>
#include <vector>

#include "picture/picture_decode.h"
#include "platform/qt/qt_picture_codec.h"
#include "tests/support/picture_codec_cases.h"

namespace {

TEST(QtPictureCodec, DecodesTheJpegCasesAsTheirReferences) {
  CQtPictureCodec codec;
  for (const PictureCodecCase& c : PictureCodecCases()) {
    if (c.reference.pixels.empty() && c.tolerance == 0) continue;
    SCOPED_TRACE(c.name);
    const CImageLoadResult loaded =
        DecodePicture(c.file, CPictureRequest{MAX_IMPORT_PIXELS, 4096, 4096, false}, codec);
    ASSERT_TRUE(loaded.ok) << loaded.error;
    EXPECT_EQ(loaded.image.width, c.reference.width);
    EXPECT_EQ(loaded.image.pixels, c.reference.pixels)
        << "Qt decodes it differently now: run tests/data/pictures/make_jpeg_cases.sh";
  }
}

// Keeps the rows a codec hands over.
class CPictureRows : public IPictureRows {
 public:
  void Begin(int width, int height) override { picture = {width, height, {}}; }
  void Row(int, const COLORREF* colours) override {
    picture.pixels.insert(picture.pixels.end(), colours, colours + picture.width);
  }
  CLoadedImage picture;
};

// A photo-like picture: smooth gradients under a fine texture that a careless reduction would
// alias.
QImage Photo(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const double texture = 25 * std::sin(x * 0.9) * std::cos(y * 0.7);
      const auto level = [](double v) { return std::clamp(static_cast<int>(std::lround(v)), 0, 255); };
      image.setPixel(x, y, qRgb(level(128 + 90 * std::sin(x / 37.0 + y / 53.0) + texture),
                                level(128 + 80 * std::cos(x / 23.0 - y / 41.0) - texture),
                                level(x * 200.0 / width + texture)));
    }
  }
  return image;
}

std::vector<std::uint8_t> JpegBytes(const QImage& image, bool turned) {
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setQuality(95);
  EXPECT_TRUE(writer.write(turned ? image.transformed(QTransform().rotate(-90)) : image));
  std::vector<std::uint8_t> bytes(data.begin(), data.end());
  if (turned) {
    // An EXIF block of one tag after the start-of-image marker: orientation 6, a quarter turn
    // to the right to show it.
    const std::vector<std::uint8_t> exif = {
        0xFF, 0xE1, 0x00, 0x22, 'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 0x2A, 0,    8,    0, 0,
        0,    1,    0,    0x12, 1,   3,   0,   1,   0, 0, 0,   6,   0,    0,    0,    0, 0, 0, 0};
    bytes.insert(bytes.begin() + 2, exif.begin(), exif.end());
  }
  return bytes;
}

// The picture reduced to width x height, every source pixel counted with the share of it that
// each target pixel covers.
CLoadedImage AreaAverage(const CLoadedImage& source, int width, int height) {
  CLoadedImage out{width, height, {}};
  const double sx = double(source.width) / width, sy = double(source.height) / height;
  for (int j = 0; j < height; ++j) {
    for (int i = 0; i < width; ++i) {
      double sum[3] = {0, 0, 0}, total = 0;
      for (int y = int(j * sy); y < std::min(source.height, int(std::ceil((j + 1) * sy))); ++y) {
        const double wy = std::min<double>(y + 1, (j + 1) * sy) - std::max<double>(y, j * sy);
        for (int x = int(i * sx); x < std::min(source.width, int(std::ceil((i + 1) * sx))); ++x) {
          const double w = wy * (std::min<double>(x + 1, (i + 1) * sx) - std::max<double>(x, i * sx));
          const COLORREF c = source.Pixel(x, y);
          sum[0] += w * GetRValue(c);
          sum[1] += w * GetGValue(c);
          sum[2] += w * GetBValue(c);
          total += w;
        }
      }
      const auto level = [&](double v) { return static_cast<std::uint8_t>(std::lround(v / total)); };
      out.pixels.push_back(RGB(level(sum[0]), level(sum[1]), level(sum[2])));
    }
  }
  return out;
}

struct FitCase {
  bool turned;
  int fitWidth, fitHeight;
  // The size the codec delivers, as shown.
  int width, height;
};

class QtJpegFitting : public ::testing::TestWithParam<FitCase> {};

// A 1024 x 768 photo: an eighth of it still covers twice a 60 x 45 box, a half is the most a
// 200 x 100 box allows, and a box it fits in needs nothing reduced. A turned photo is sized
// by its shown sides, which ask for a half where its stored sides would allow a quarter.
TEST_P(QtJpegFitting, DecodesReducedAndCloseToTheWholePicture) {
  const FitCase& f = GetParam();
  const std::vector<std::uint8_t> file = JpegBytes(Photo(1024, 768), f.turned);
  CQtPictureCodec codec;
  CPictureRows reduced, whole;
  ASSERT_FALSE(codec.Decode(file, {MAX_IMPORT_PIXELS, f.fitWidth, f.fitHeight}, reduced));
  ASSERT_FALSE(codec.Decode(file, {MAX_IMPORT_PIXELS, 0, 0}, whole));
  EXPECT_EQ(reduced.picture.width, f.width);
  EXPECT_EQ(reduced.picture.height, f.height);
  ASSERT_EQ(whole.picture.width, 1024);

  const double scale = std::min({1.0, f.fitWidth / 1024.0, f.fitHeight / 768.0});
  const int width = int(std::lround(1024 * scale)), height = int(std::lround(768 * scale));
  const int difference = LargestChannelDifference(AreaAverage(reduced.picture, width, height),
                                                  AreaAverage(whole.picture, width, height));
  std::cout << "fitted to " << width << " x " << height << " from " << f.width << " x "
            << f.height << ": at most " << difference << " levels from the whole picture's\n";
  EXPECT_LE(difference, 2);
}

INSTANTIATE_TEST_SUITE_P(Boxes, QtJpegFitting,
                         ::testing::Values(FitCase{false, 60, 45, 128, 96},
                                           FitCase{false, 200, 100, 512, 384},
                                           FitCase{false, 2000, 1000, 1024, 768},
                                           FitCase{true, 60, 45, 128, 96},
                                           FitCase{true, 200, 100, 512, 384}));

}  // namespace
