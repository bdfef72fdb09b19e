// Reading BMP files through the Win32 platform, which hands them to the system's own loader:
// the table of cases that the decoder and the Qt layer read, each with the picture or the
// refusal it must give. Where the system reads a file otherwise than our decoder does, its
// row says so and what the system gives instead.
#include "platform/win32/win32_api.h"

#include <map>

#include <gtest/gtest.h>

#include "tests/support/bmp_cases.h"
#include "tests/win32/win32_session.h"

namespace {

// How the system's reading of a case differs from the table.
enum class SystemReads {
  AsTheTable,
  Near,        // the same picture, each channel within `levels` of the table's
  Refuses,     // the system refuses a file that the table reads
  AnyPicture,  // the system reads a file that the table refuses
  OtherPixels  // the system reads it, with pixels of its own
};

struct Difference {
  SystemReads reads;
  int levels;
  const char* note;
};

// What Wine 8's loader does with the table's files, where it is not what our decoder does.
const std::map<std::string, Difference> SYSTEM_DIFFERENCES = {
    {"Rgb555", {SystemReads::Near, 1, "5-bit channels widened by shifting, not rounding"}},
    {"Rgb565", {SystemReads::Near, 4, "5- and 6-bit channels shifted left, low bits left zero"}},
    {"Rgb3103", {SystemReads::Near, 8, "3-bit channels shifted left, low bits left zero"}},
    {"Rgb1924", {SystemReads::Near, 57, "a 1-bit red channel at its top reads 0xC6, not 0xFF"}},
    {"Rgb111110", {SystemReads::Near, 1, "wide channels cut to 8 bits, not rounded"}},
    {"Rgb71807", {SystemReads::Near, 1, "wide channels cut to 8 bits, not rounded"}},
    {"Rgb617054", {SystemReads::Near, 1, "wide channels cut to 8 bits, not rounded"}},
    {"Rgb81284", {SystemReads::Near, 1, "wide channels cut to 8 bits, not rounded"}},
    {"Rgb101010A2V4Header", {SystemReads::Near, 1, "10-bit channels cut to 8 bits"}},
    {"Rgb101010V5Header", {SystemReads::Near, 1, "10-bit channels cut to 8 bits"}},
    {"Argb4444AlphaBitfields", {SystemReads::OtherPixels, 0, "alpha bit fields read as black"}},
    {"Os2CoreHeaderFullPalette",
     {SystemReads::OtherPixels, 0, "a 12-byte header's full 4-bit palette read otherwise"}},
    {"Rgb565V2Header", {SystemReads::Refuses, 0, "52-byte headers are not read"}},
    {"Argb4444V3Header", {SystemReads::Refuses, 0, "56-byte headers are not read"}},
    {"Os2V2Header16Bytes", {SystemReads::Refuses, 0, "OS/2 2.x headers are not read"}},
    {"Os2V2Header64Bytes", {SystemReads::Refuses, 0, "OS/2 2.x headers are not read"}},
    {"TwoBitsPerPixel", {SystemReads::Refuses, 0, "2 bits per pixel are not read"}},
    {"TwoBitsPerPixelTopDown", {SystemReads::Refuses, 0, "2 bits per pixel are not read"}},
    {"EmptyMask", {SystemReads::AnyPicture, 0, "masks are not checked"}},
    {"GapInAMask", {SystemReads::AnyPicture, 0, "masks are not checked"}},
    {"OverlappingMasks", {SystemReads::AnyPicture, 0, "masks are not checked"}},
    {"MaskPastThePixel", {SystemReads::AnyPicture, 0, "masks are not checked"}},
    {"Rle4EndsEarly", {SystemReads::AnyPicture, 0, "coded data ending early leaves the rest 0"}},
};

int LargestChannelDifference(const std::vector<COLORREF>& a, const std::vector<COLORREF>& b) {
  int largest = 0;
  for (std::size_t k = 0; k < a.size() && k < b.size(); ++k) {
    for (int shift = 0; shift < 24; shift += 8) {
      const int d =
          static_cast<int>((a[k] >> shift) & 0xFF) - static_cast<int>((b[k] >> shift) & 0xFF);
      largest = std::max(largest, std::abs(d));
    }
  }
  return largest;
}

std::string TempFile(const std::string& name) {
  wchar_t base[MAX_PATH];
  ::GetTempPathW(MAX_PATH, base);
  return win32::Narrow(base) + "mottle-" + std::to_string(::GetCurrentProcessId()) + "-" + name;
}

class SystemBitmapTable : public ::testing::TestWithParam<BmpCase> {};

TEST_P(SystemBitmapTable, ReadFromAFile) {
  const BmpCase& c = GetParam();
  const std::string path = TempFile("case.bmp");
  ASSERT_TRUE(SaveBmpFile(path, c.file));
  const CImageLoadResult loaded = TestPlatform().LoadBitmapFile(path, BMP_CASE_MAX_PIXELS);
  ::DeleteFileW(win32::Widen(path).c_str());

  const auto found = SYSTEM_DIFFERENCES.find(c.name);
  const SystemReads reads =
      found == SYSTEM_DIFFERENCES.end() ? SystemReads::AsTheTable : found->second.reads;
  if (reads == SystemReads::Refuses) {
    EXPECT_FALSE(loaded.ok) << found->second.note;
    EXPECT_FALSE(loaded.error.empty());
    return;
  }
  if (reads == SystemReads::AnyPicture || reads == SystemReads::OtherPixels) {
    // A table row that no longer differs should lose its note.
    if (loaded.ok && c.reason.empty()) {
      EXPECT_NE(loaded.image.pixels, c.expected.pixels);
    }
    // Whatever the system makes of it comes back whole, within the limit.
    if (!loaded.ok) {
      EXPECT_FALSE(loaded.error.empty());
      return;
    }
    EXPECT_EQ(loaded.image.pixels.size(),
              static_cast<std::size_t>(loaded.image.width) * loaded.image.height);
    return;
  }
  if (!c.reason.empty()) {
    EXPECT_FALSE(loaded.ok) << "read as " << loaded.image.width << "x" << loaded.image.height;
    // The size and the file's length are checked before the system is asked, so those
    // refusals are ours word for word; the system's own have a reason of the layer's.
    if (c.reason.rfind("the picture is ", 0) == 0 ||
        c.reason == "the file ends before its picture does") {
      EXPECT_EQ(loaded.error, c.reason);
    }
    EXPECT_FALSE(loaded.error.empty());
    return;
  }
  ASSERT_TRUE(loaded.ok) << loaded.error;
  ASSERT_EQ(loaded.image.width, c.expected.width);
  ASSERT_EQ(loaded.image.height, c.expected.height);
  if (reads == SystemReads::Near) {
    EXPECT_LE(LargestChannelDifference(loaded.image.pixels, c.expected.pixels),
              found->second.levels)
        << found->second.note;
    return;
  }
  EXPECT_EQ(loaded.image.pixels, c.expected.pixels);
}

INSTANTIATE_TEST_SUITE_P(Loading, SystemBitmapTable, ::testing::ValuesIn(BmpCases()),
                         [](const auto& info) { return info.param.name; });

TEST(SystemBitmaps, AMissingFileOrAFolderIsNoPicture) {
  wchar_t base[MAX_PATH];
  ::GetTempPathW(MAX_PATH, base);
  for (const std::string& path : {TempFile("missing.bmp"), win32::Narrow(base)}) {
    const CImageLoadResult loaded = TestPlatform().LoadBitmapFile(path, BMP_CASE_MAX_PIXELS);
    EXPECT_FALSE(loaded.ok) << path;
    EXPECT_FALSE(loaded.error.empty()) << path;
  }
}

}  // namespace
