// Hostile paths on the Qt layer, for what only Linux has (links, modes, its name and path
// limits), and loading a picture at the pixel limit again and again through the window keeps
// the resident memory where it was. The choices both layers share are in tests/window.
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/cell_grid.h"
#include "platform/qt/qt_platform.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/picture_file_cases.h"
#include "tests/window/window_driver.h"

namespace {

// Chooses the path in the file dialog, which must take it, and gives the message that followed.
std::optional<std::string> WarningOnChoosing(IWindowDriver& d, const std::string& path) {
  std::optional<std::string> warning;
  const auto box = d.AnswerNextMessageBox([&] {
    const auto dialog = d.ChooseFileInDialog([&] { d.Click(IDC_LOAD_IMAGE); }, path);
    ASSERT_TRUE(dialog.has_value()) << "no file dialog";
    EXPECT_TRUE(dialog->taken);
  });
  if (box) warning = box->text;
  return warning;
}

// The system's reasons for not opening a path, in the user's words: the file systems' own
// limits and links.
TEST(PictureFileErrors, TheSystemsReasonIsToldInPlainWords) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string base = dir.path().toStdString();
  CQtPlatform platform;
  const auto reasonFor = [&](const std::string& path) {
    const CImageLoadResult loaded =
        platform.LoadPictureFile(path, CPictureRequest{BMP_CASE_MAX_PIXELS});
    EXPECT_FALSE(loaded.ok) << path;
    return loaded.error;
  };

  // A name in the path that should be a folder is a file.
  ASSERT_TRUE(SaveBmpFile(base + "/plain.bmp", BmpBytes(bmp_cases::Plain(24), 24)));
  EXPECT_EQ(reasonFor(base + "/plain.bmp/inside.bmp"), PICTURE_FILE_NO_SUCH_FILE);

  // Two links that point at each other.
  ASSERT_EQ(::symlink("b.bmp", (base + "/a.bmp").c_str()), 0);
  ASSERT_EQ(::symlink("a.bmp", (base + "/b.bmp").c_str()), 0);
  EXPECT_EQ(reasonFor(base + "/a.bmp"), PICTURE_FILE_LINK_LOOP);

  // One name over the 255 bytes a name may have, and a whole path over the 4096 a path may.
  EXPECT_EQ(reasonFor(base + "/" + std::string(256, 'n')), PICTURE_FILE_NAME_TOO_LONG);
  std::string deep = base;
  while (deep.size() <= 4096) deep += "/" + std::string(200, 'd');
  EXPECT_EQ(reasonFor(deep + "/x.bmp"), PICTURE_FILE_NAME_TOO_LONG);
}

TEST(PictureFileErrors, AFileTheUserMayNotReadIsToldSo) {
  if (::geteuid() == 0) {
    GTEST_SKIP() << "root reads any file whatever its mode; the mapping of EACCES and EPERM "
                    "is checked in the unit tests";
  }
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string path = dir.filePath(QStringLiteral("locked.bmp")).toStdString();
  ASSERT_TRUE(SaveBmpFile(path, BmpBytes(bmp_cases::Plain(24), 24)));
  ASSERT_EQ(::chmod(path.c_str(), 0), 0);
  CQtPlatform platform;
  const CImageLoadResult loaded =
      platform.LoadPictureFile(path, CPictureRequest{BMP_CASE_MAX_PIXELS});
  EXPECT_FALSE(loaded.ok);
  EXPECT_EQ(loaded.error, PICTURE_FILE_ACCESS_DENIED);
}

// The message box names the file and gives the reason for the system's errors too.
TEST(PictureFileErrors, TheMessageNamesTheFileAndTheReason) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string path = dir.filePath(QStringLiteral("loop.bmp")).toStdString();
  ASSERT_EQ(::symlink(path.c_str(), path.c_str()), 0);
  auto d = MakeWindowDriver();
  d->Run([&] {
    const std::vector<COLORREF> before(d->Dlg().m_cells, d->Dlg().m_cells + GRID_CELLS);
    const auto warning = WarningOnChoosing(*d, path);
    ASSERT_TRUE(warning.has_value()) << "the user was not told";
    EXPECT_EQ(*warning, "The file \"" + path + "\" could not be read as a picture:\n" +
                            PICTURE_FILE_LINK_LOOP);
    EXPECT_EQ(std::vector<COLORREF>(d->Dlg().m_cells, d->Dlg().m_cells + GRID_CELLS), before);
  });
}

// The longest name the file system allows, and paths far longer than any it allows, reach the
// system whole and come back as a picture or a plain refusal.
TEST(PictureFileErrors, NamesOfAnyLengthAreSafe) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const BmpPicture picture = bmp_cases::Plain(24);
  const std::string longest = dir.path().toStdString() + "/" + std::string(251, 'l') + ".bmp";
  ASSERT_TRUE(SaveBmpFile(longest, BmpBytes(picture, 24)));
  CQtPlatform platform;
  const CImageLoadResult loaded =
      platform.LoadPictureFile(longest, CPictureRequest{BMP_CASE_MAX_PIXELS});
  ASSERT_TRUE(loaded.ok) << loaded.error;
  EXPECT_EQ(loaded.image.pixels, picture.pixels);

  for (std::size_t length : {std::size_t{4095}, std::size_t{4096}, std::size_t{4097},
                             std::size_t{65536}, std::size_t{1} << 20}) {
    std::string path = "/";
    while (path.size() < length)
      path += std::string(std::min<std::size_t>(255, length - path.size()), 'p') + "/";
    path.resize(length);
    const CImageLoadResult refused =
        platform.LoadPictureFile(path, CPictureRequest{BMP_CASE_MAX_PIXELS});
    EXPECT_FALSE(refused.ok) << length;
    EXPECT_TRUE(refused.error == PICTURE_FILE_NAME_TOO_LONG ||
                refused.error == PICTURE_FILE_NO_SUCH_FILE)
        << length << ": " << refused.error;
  }
}

long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long total = 0, resident = 0;
  statm >> total >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Two hundred loads in a row of a 48 MiB picture of 4096 x 4096 pixels, through the window's own
// loading: the buffers of each load are given back, so the resident memory after the last
// stands within 2 MB of where it stood after the tenth.
TEST(PictureMemory, TwoHundredLoadsOfA48MiBPictureDoNotGrowTheResidentMemory) {
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "resident memory is not comparable under a sanitiser";
#endif
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string path = dir.filePath(QStringLiteral("largest.bmp")).toStdString();
  {
    const auto rows = BmpRows(4096, 4096, 24, BmpRowOrder::BottomUp,
                              [](int i, int j) { return static_cast<std::uint32_t>(i * 7 + j); });
    BmpLayout layout;
    layout.bitsPerPixel = 24;
    ASSERT_TRUE(SaveBmpFile(path, BmpFile(layout, 4096, 4096, rows)));
  }
  auto d = MakeWindowDriver();
  long after10 = 0, after200 = 0;
  d->Run([&] {
    for (int load = 1; load <= 200; ++load) {
      const auto warning = WarningOnChoosing(*d, path);
      ASSERT_FALSE(warning.has_value()) << *warning;
      if (load == 10) after10 = ResidentKiB();
    }
    after200 = ResidentKiB();
  });
  RecordProperty("resident_kib_after_10_loads", std::to_string(after10));
  RecordProperty("resident_kib_after_200_loads", std::to_string(after200));
  std::printf("resident memory: %ld KiB after 10 loads, %ld KiB after 200\n", after10, after200);
  EXPECT_LE(after200 - after10, 2048);
}

}  // namespace
