// Reading BMP files through the Win32 platform: the table of cases that the decoder and the Qt
// layer read, each with the same picture to the last level or the same refusal word for word,
// and the size limit that holds before a file is read.
#include "platform/win32/win32_api.h"

#include <gtest/gtest.h>

#include "tests/support/bmp_cases.h"
#include "tests/win32/win32_session.h"

namespace {

std::string TempFile(const std::string& name) {
  wchar_t base[MAX_PATH];
  ::GetTempPathW(MAX_PATH, base);
  return win32::Narrow(base) + "mottle-" + std::to_string(::GetCurrentProcessId()) + "-" + name;
}

// Writes `bytes`, then sets the file's end at `length` bytes: the system leaves the rest a hole
// of zeros that costs no disk space.
bool SaveSparseFile(const std::string& path, const std::vector<std::uint8_t>& bytes,
                    std::int64_t length) {
  if (!SaveBmpFile(path, bytes)) return false;
  HANDLE file = ::CreateFileW(win32::Widen(path).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER end{};
  end.QuadPart = length;
  const bool done = ::SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && ::SetEndOfFile(file);
  ::CloseHandle(file);
  return done;
}

class Win32BitmapTable : public ::testing::TestWithParam<BmpCase> {};

TEST_P(Win32BitmapTable, ReadFromAFile) {
  const BmpCase& c = GetParam();
  const std::string path = TempFile("case.bmp");
  ASSERT_TRUE(SaveBmpFile(path, c.file));
  const CImageLoadResult loaded = TestPlatform().LoadBitmapFile(path, BMP_CASE_MAX_PIXELS);
  ::DeleteFileW(win32::Widen(path).c_str());
  if (!c.reason.empty()) {
    EXPECT_FALSE(loaded.ok) << "read as " << loaded.image.width << "x" << loaded.image.height;
    EXPECT_EQ(loaded.error, c.reason);
    return;
  }
  ASSERT_TRUE(loaded.ok) << loaded.error;
  ASSERT_EQ(loaded.image.width, c.expected.width);
  ASSERT_EQ(loaded.image.height, c.expected.height);
  EXPECT_EQ(loaded.image.pixels, c.expected.pixels);
}

INSTANTIATE_TEST_SUITE_P(Loading, Win32BitmapTable, ::testing::ValuesIn(BmpCases()),
                         [](const auto& info) { return info.param.name; });

TEST(Win32Bitmaps, AMissingFileOrAFolderIsNoPicture) {
  wchar_t base[MAX_PATH];
  ::GetTempPathW(MAX_PATH, base);
  const CImageLoadResult missing =
      TestPlatform().LoadBitmapFile(TempFile("missing.bmp"), BMP_CASE_MAX_PIXELS);
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.error, "there is no such file");
  const CImageLoadResult folder =
      TestPlatform().LoadBitmapFile(win32::Narrow(base), BMP_CASE_MAX_PIXELS);
  EXPECT_FALSE(folder.ok);
  EXPECT_EQ(folder.error, "it is a folder");
}

// A good picture at the start of the file: read whole at 65 MiB, refused by its size alone,
// before its picture is looked at, one byte later.
TEST(Win32Bitmaps, AFileOver65MiBIsRefusedAsTooLarge) {
  const BmpPicture picture = bmp_cases::Plain(24);
  const std::string path = TempFile("large.bmp");
  ASSERT_TRUE(SaveSparseFile(path, BmpBytes(picture, 24), BMP_CASE_MAX_FILE_BYTES));
  const CImageLoadResult atTheLimit = TestPlatform().LoadBitmapFile(path, BMP_CASE_MAX_PIXELS);
  ASSERT_TRUE(SaveSparseFile(path, BmpBytes(picture, 24), BMP_CASE_MAX_FILE_BYTES + 1));
  const CImageLoadResult over = TestPlatform().LoadBitmapFile(path, BMP_CASE_MAX_PIXELS);
  ::DeleteFileW(win32::Widen(path).c_str());
  ASSERT_TRUE(atTheLimit.ok) << atTheLimit.error;
  EXPECT_EQ(atTheLimit.image.pixels, picture.pixels);
  EXPECT_FALSE(over.ok);
  EXPECT_EQ(over.error, BMP_CASE_TOO_LARGE_FILE);
}

}  // namespace
