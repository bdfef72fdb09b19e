// Reading BMP files through a layer's platform as the window reads them: every uncompressed
// depth in both row orders, and the table of cases that the decoder and every layer read, each
// with the same picture to the last level or the same refusal word for word; a file that is no
// readable bitmap comes back as a failure with a reason, without a crash and without decoding
// what it claims; the size limit holds before a file is read.
#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/bmp_cases.h"
#include "tests/support/bmp_writer.h"
#include "tests/window/temp_folder.h"
#include "tests/window/window_driver.h"

namespace {

// 7 x 4: rows padded at every depth, and no row equal to its mirror, so a flipped or shifted
// picture shows. Depths with a palette use as many colours as they can index.
BmpPicture TestPicture(int bitsPerPixel) {
  BmpPicture p{7, 4, {}};
  for (int j = 0; j < p.height; ++j) {
    for (int i = 0; i < p.width; ++i) {
      if (bitsPerPixel == 1) {
        p.pixels.push_back((i + p.width * j) % 2 == 0 ? RGB(255, 0, 0) : RGB(0, 0, 255));
      } else if (bitsPerPixel <= 8) {
        const int k = (i + p.width * j) % (1 << bitsPerPixel);
        p.pixels.push_back(RGB(static_cast<std::uint8_t>(9 * k + 3),
                               static_cast<std::uint8_t>(255 - k),
                               static_cast<std::uint8_t>(k * k)));
      } else {
        p.pixels.push_back(RGB(static_cast<std::uint8_t>(36 * i + 1),
                               static_cast<std::uint8_t>(60 * j + 2),
                               static_cast<std::uint8_t>(200 + i - j)));
      }
    }
  }
  return p;
}

class BitmapFiles : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::string path = m_dir.File(name);
    EXPECT_TRUE(SaveBmpFile(path, bytes));
    return path;
  }
  std::string Path(const std::string& name) const { return m_dir.File(name); }

  CTempFolder m_dir;
};

struct Variant {
  int bitsPerPixel;
  BmpRowOrder order;
};

class BitmapVariants : public BitmapFiles, public ::testing::WithParamInterface<Variant> {};

TEST_P(BitmapVariants, ComeBackAsCellsTopRowFirst) {
  const auto [bits, order] = GetParam();
  const BmpPicture picture = TestPicture(bits);
  const CImageLoadResult loaded = LoadPictureFile(
      Write("variant.bmp", BmpBytes(picture, bits, order)), CPictureRequest{BMP_CASE_MAX_PIXELS});
  ASSERT_TRUE(loaded.ok) << loaded.error;
  ASSERT_EQ(loaded.image.width, picture.width);
  ASSERT_EQ(loaded.image.height, picture.height);
  for (int j = 0; j < picture.height; ++j) {
    for (int i = 0; i < picture.width; ++i) {
      EXPECT_EQ(loaded.image.Pixel(i, j), picture.At(i, j)) << "pixel " << i << "," << j;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Loading, BitmapVariants,
    ::testing::Values(Variant{1, BmpRowOrder::BottomUp}, Variant{1, BmpRowOrder::TopDown},
                      Variant{4, BmpRowOrder::BottomUp}, Variant{4, BmpRowOrder::TopDown},
                      Variant{8, BmpRowOrder::BottomUp}, Variant{8, BmpRowOrder::TopDown},
                      Variant{24, BmpRowOrder::BottomUp}, Variant{24, BmpRowOrder::TopDown},
                      Variant{32, BmpRowOrder::BottomUp}, Variant{32, BmpRowOrder::TopDown}),
    [](const auto& info) {
      return std::to_string(info.param.bitsPerPixel) + "bpp" +
             (info.param.order == BmpRowOrder::TopDown ? "TopDown" : "BottomUp");
    });

// The decoder's table of variants, read from files through the platform as the window reads
// them: the same pixels or the same reason.
class BitmapTable : public BitmapFiles, public ::testing::WithParamInterface<BmpCase> {};

TEST_P(BitmapTable, ReadFromAFile) {
  const BmpCase& c = GetParam();
  const CImageLoadResult loaded =
      LoadPictureFile(Write("case.bmp", c.file), CPictureRequest{BMP_CASE_MAX_PIXELS});
  if (!c.reason.empty()) {
    EXPECT_FALSE(loaded.ok);
    EXPECT_EQ(loaded.error, c.reason);
    return;
  }
  ASSERT_TRUE(loaded.ok) << loaded.error;
  ASSERT_EQ(loaded.image.width, c.expected.width);
  ASSERT_EQ(loaded.image.height, c.expected.height);
  EXPECT_EQ(loaded.image.pixels, c.expected.pixels);
}

INSTANTIATE_TEST_SUITE_P(Loading, BitmapTable, ::testing::ValuesIn(BmpCases()),
                         [](const auto& info) { return info.param.name; });

TEST_F(BitmapFiles, OnePixelPicture) {
  const BmpPicture dot{1, 1, {RGB(1, 2, 3)}};
  const CImageLoadResult loaded =
      LoadPictureFile(Write("dot.bmp", BmpBytes(dot, 24)), CPictureRequest{BMP_CASE_MAX_PIXELS});
  ASSERT_TRUE(loaded.ok) << loaded.error;
  EXPECT_EQ(loaded.image.width, 1);
  EXPECT_EQ(loaded.image.height, 1);
  EXPECT_EQ(loaded.image.Pixel(0, 0), RGB(1, 2, 3));
}

// Broken files, each made from a good 24-bit picture.
struct Broken {
  const char* name;
  std::vector<std::uint8_t> (*spoil)(const std::vector<std::uint8_t>& good);
};

class BrokenBitmaps : public BitmapFiles, public ::testing::WithParamInterface<Broken> {};

TEST_P(BrokenBitmaps, FailWithAReason) {
  const std::vector<std::uint8_t> good = BmpBytes(TestPicture(24), 24);
  const std::vector<std::uint8_t> bytes = GetParam().spoil(good);
  const CImageLoadResult loaded =
      LoadPictureFile(Write("broken.bmp", bytes), CPictureRequest{BMP_CASE_MAX_PIXELS});
  EXPECT_FALSE(loaded.ok) << "read as " << loaded.image.width << "x" << loaded.image.height;
  EXPECT_FALSE(loaded.error.empty()) << "no reason given";
}

std::vector<std::uint8_t> Text(const char* s) {
  return std::vector<std::uint8_t>(s, s + std::strlen(s));
}

INSTANTIATE_TEST_SUITE_P(
    Loading, BrokenBitmaps,
    ::testing::Values(
        Broken{"Empty", [](const auto&) { return std::vector<std::uint8_t>{}; }},
        Broken{"PlainText", [](const auto&) { return Text("this is not a picture\n"); }},
        Broken{"BadMagic", [](const auto& good) { return BmpWithBadMagic(good); }},
        Broken{"HeadersOnly",
               [](const auto& good) {
                 return TruncatedBmp(good, BMP_FILE_HEADER_SIZE + BMP_INFO_HEADER_SIZE);
               }},
        Broken{"OneByteShort",
               [](const auto& good) { return TruncatedBmp(good, good.size() - 1); }},
        Broken{"HalfThePixels",
               [](const auto& good) { return TruncatedBmp(good, good.size() - 40); }},
        Broken{"WidthZero", [](const auto& good) { return BmpWithClaimedSize(good, 0, 4); }},
        Broken{"HeightZero", [](const auto& good) { return BmpWithClaimedSize(good, 7, 0); }},
        Broken{"NegativeWidth", [](const auto& good) { return BmpWithClaimedSize(good, -7, 4); }},
        Broken{"HugeClaimed",
               [](const auto& good) { return BmpWithClaimedSize(good, 1 << 20, 1 << 20); }},
        Broken{"LargestIntClaimed",
               [](const auto& good) { return BmpWithClaimedSize(good, 0x7FFFFFFF, 0x7FFFFFFF); }},
        Broken{"AtTheLimitButShort",
               [](const auto& good) { return BmpWithClaimedSize(good, 15625, 4096); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BitmapFiles, AMissingFileOrADirectoryIsNoPicture) {
  const CImageLoadResult missing =
      LoadPictureFile(Path("missing.bmp"), CPictureRequest{BMP_CASE_MAX_PIXELS});
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.error, "there is no such file");
  const CImageLoadResult folder =
      LoadPictureFile(m_dir.Path(), CPictureRequest{BMP_CASE_MAX_PIXELS});
  EXPECT_FALSE(folder.ok);
  EXPECT_EQ(folder.error, "it is a folder");
#if !defined(_WIN32)
  // A named pipe is no file either, and asking must not wait for a writer that never comes.
  const std::string pipe = Path("pipe.bmp");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const CImageLoadResult fifo = LoadPictureFile(pipe, CPictureRequest{BMP_CASE_MAX_PIXELS});
  EXPECT_FALSE(fifo.ok);
  EXPECT_EQ(fifo.error, "it is not a regular file");
#endif
}

// A good picture at the start of a file that is otherwise a hole of zeros: read whole at 65 MiB,
// refused by its size alone, before its picture is looked at, one byte later.
TEST_F(BitmapFiles, AFileOver65MiBIsRefusedAsTooLarge) {
  const BmpPicture picture = bmp_cases::Plain(24);
  const std::string path = Write("large.bmp", BmpBytes(picture, 24));
  std::filesystem::resize_file(path, BMP_CASE_MAX_FILE_BYTES);
  const CImageLoadResult atTheLimit = LoadPictureFile(path, CPictureRequest{BMP_CASE_MAX_PIXELS});
  ASSERT_TRUE(atTheLimit.ok) << atTheLimit.error;
  EXPECT_EQ(atTheLimit.image.pixels, picture.pixels);
  std::filesystem::resize_file(path, BMP_CASE_MAX_FILE_BYTES + 1);
  const CImageLoadResult over = LoadPictureFile(path, CPictureRequest{BMP_CASE_MAX_PIXELS});
  EXPECT_FALSE(over.ok);
  EXPECT_EQ(over.error, BMP_CASE_TOO_LARGE_FILE);
}

}  // namespace
