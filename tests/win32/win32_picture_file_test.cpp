// Hostile paths on the Win32 layer, for what only Windows has (its path limits, its error codes,
// files held without sharing), and loading a picture at the pixel limit again and again keeps
// the memory where it was. The choices both layers share are in tests/window.
#include "platform/win32/win32_api.h"

#include <psapi.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "core/cell_grid.h"
#include "picture/picture_file.h"
#include "platform/win32/win32_file_system.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/picture_file_cases.h"
#include "tests/win32/win32_session.h"

namespace {

std::string TempPath(const std::string& name) {
  wchar_t base[MAX_PATH];
  ::GetTempPathW(MAX_PATH, base);
  return win32::Narrow(base) + "mottle-pf-" + std::to_string(::GetCurrentProcessId()) + "-" + name;
}

// Paths of every length, over the system's limits, are told in plain words.
TEST(PictureFileErrors, TheSystemsReasonIsToldInPlainWords) {
  const auto reasonFor = [](const std::string& path) {
    const CImageLoadResult loaded =
        TestPlatform().LoadPictureFile(path, CPictureRequest{BMP_CASE_MAX_PIXELS});
    EXPECT_FALSE(loaded.ok) << path.size();
    return loaded.error;
  };
  // Over MAX_PATH, and over the 32767 characters any path may have; a long name in the path
  // has its own limit of 255.
  for (std::size_t length :
       {std::size_t{MAX_PATH} + 1, std::size_t{1000}, std::size_t{32768}, std::size_t{100000}}) {
    std::string path = "C:";
    while (path.size() < length) path += "\\" + std::string(200, 'p');
    path.resize(length);
    const std::string reason = reasonFor(path);
    EXPECT_TRUE(reason == PICTURE_FILE_NAME_TOO_LONG || reason == PICTURE_FILE_NO_SUCH_FILE)
        << length << ": " << reason;
    std::printf("a path of %zu characters: %s\n", length, reason.c_str());
  }
  // Wine tells every one of these as a missing file, never as a name too long.
  std::printf("one name of 40000 characters: %s\n",
              reasonFor("C:\\" + std::string(40000, 'n')).c_str());
}

TEST(PictureFileErrors, TheMappingOfTheSystemsErrors) {
  const struct {
    DWORD error;
    PictureFileFault fault;
  } cases[] = {
      {ERROR_FILE_NOT_FOUND, PictureFileFault::NoSuchFile},
      {ERROR_PATH_NOT_FOUND, PictureFileFault::NoSuchFile},
      {ERROR_ACCESS_DENIED, PictureFileFault::AccessDenied},
      {ERROR_CANT_RESOLVE_FILENAME, PictureFileFault::LinkLoop},
      {ERROR_FILENAME_EXCED_RANGE, PictureFileFault::NameTooLong},
      {ERROR_READ_FAULT, PictureFileFault::ReadError},
      {ERROR_SHARING_VIOLATION, PictureFileFault::CannotOpen},
  };
  for (const auto& c : cases) EXPECT_EQ(Win32PictureFileFault(c.error), c.fault) << c.error;
  EXPECT_EQ(PictureFileFailure(Win32FileFailure(ERROR_ACCESS_DENIED)).error,
            PICTURE_FILE_ACCESS_DENIED);
  // An error without words of ours keeps the system's own.
  EXPECT_FALSE(PictureFileFailure(Win32FileFailure(ERROR_SHARING_VIOLATION)).error.empty());
}

// A file that another program holds open without sharing: the system denies the read.
TEST(PictureFileErrors, AFileHeldWithoutSharingIsRefusedWithTheSystemsWords) {
  const std::string path = TempPath("held.bmp");
  ASSERT_TRUE(SaveBmpFile(path, BmpBytes(bmp_cases::Plain(24), 24)));
  HANDLE held = ::CreateFileW(win32::Widen(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const CImageLoadResult loaded =
      TestPlatform().LoadPictureFile(path, CPictureRequest{BMP_CASE_MAX_PIXELS});
  ::CloseHandle(held);
  ::DeleteFileW(win32::Widen(path).c_str());
  EXPECT_FALSE(loaded.ok);
  std::printf("a file held without sharing: %s\n", loaded.error.c_str());
  EXPECT_FALSE(loaded.error.empty());
}

struct Memory {
  std::size_t workingSetKiB;
  std::size_t privateKiB;
};

Memory ProcessMemory() {
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof counters;
  ::GetProcessMemoryInfo(::GetCurrentProcess(),
                         reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters);
  // Wine leaves PrivateUsage at zero; the commit charge is the same figure there.
  const SIZE_T committed =
      counters.PrivateUsage != 0 ? counters.PrivateUsage : counters.PagefileUsage;
  return {counters.WorkingSetSize / 1024, committed / 1024};
}

// Two hundred loads in a row of a 48 MiB picture of 4096 x 4096 pixels through the layer's own
// reading: the memory after the last stands within 2 MB of where it stood after the tenth.
TEST(PictureMemory, TwoHundredLoadsOfA48MiBPictureDoNotGrowTheMemory) {
  const std::string path = TempPath("largest.bmp");
  {
    const auto rows = BmpRows(4096, 4096, 24, BmpRowOrder::BottomUp,
                              [](int i, int j) { return static_cast<std::uint32_t>(i * 7 + j); });
    BmpLayout layout;
    layout.bitsPerPixel = 24;
    ASSERT_TRUE(SaveBmpFile(path, BmpFile(layout, 4096, 4096, rows)));
  }
  Memory after10{}, after200{};
  for (int load = 1; load <= 200; ++load) {
    const CImageLoadResult loaded =
        TestPlatform().LoadPictureFile(path, CPictureRequest{BMP_CASE_MAX_PIXELS});
    ASSERT_TRUE(loaded.ok) << loaded.error;
    if (load == 10) after10 = ProcessMemory();
  }
  after200 = ProcessMemory();
  ::DeleteFileW(win32::Widen(path).c_str());
  RecordProperty("working_set_kib_after_10_loads", std::to_string(after10.workingSetKiB));
  RecordProperty("working_set_kib_after_200_loads", std::to_string(after200.workingSetKiB));
  std::printf(
      "working set: %zu KiB after 10 loads, %zu KiB after 200; private bytes: %zu KiB, "
      "%zu KiB\n",
      after10.workingSetKiB, after200.workingSetKiB, after10.privateKiB, after200.privateKiB);
  EXPECT_LE(
      static_cast<long long>(after200.privateKiB) - static_cast<long long>(after10.privateKiB),
      2048);
}

}  // namespace
