// Hostile choices in the file-open dialog of the real Qt window, and hostile paths handed to the
// layer's own reading: things that are no picture file are refused at once with the reason, a
// file that shrinks while it loads never brings in anything but the whole picture, the system's
// errors are told in their own words, names of any length are safe, and loading a picture at
// the pixel limit again and again keeps the resident memory where it was.
#include <sys/stat.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/cell_grid.h"
#include "platform/picture_file.h"
#include "tests/gui/gui_session.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/picture_file_cases.h"

namespace {

// What choosing a path in the file dialog came to.
struct Chosen {
  bool taken = false;  // the dialog closed with the path chosen
  std::optional<std::string> warning;
};

Chosen ChooseInTheDialog(GuiSession& s, const std::string& path) {
  Chosen chosen;
  const bool warned = WithModal<QMessageBox>(
      [&] {
        EXPECT_TRUE(WithModal<QFileDialog>([&] { s.Click(IDC_LOAD_IMAGE); },
                                           [&](QFileDialog& dialog) {
                                             dialog.selectFile(QString::fromStdString(path));
                                             static_cast<QDialog&>(dialog).accept();
                                             chosen.taken = !dialog.isVisible();
                                             if (!chosen.taken) dialog.reject();
                                           }));
      },
      [&](QMessageBox& box) {
        chosen.warning = box.text().toStdString();
        box.button(QMessageBox::Ok)->click();
      });
  if (!warned) chosen.warning.reset();
  return chosen;
}

std::string Refusal(const std::string& path, const std::string& reason) {
  return "The file \"" + path + "\" could not be read as a bitmap:\n" + reason;
}

std::vector<COLORREF> Cells(const CAutomatonDlg& dlg) {
  return std::vector<COLORREF>(dlg.m_cells, dlg.m_cells + GRID_CELLS);
}

class NotAPictureChoices : public ::testing::TestWithParam<NotAPictureCase> {
 protected:
  // Makes the thing to choose and gives its path.
  std::string Make(NotAPicture kind) {
    const std::string inDir = m_dir.filePath(QStringLiteral("chosen.bmp")).toStdString();
    switch (kind) {
      case NotAPicture::Fifo:
        EXPECT_EQ(::mkfifo(inDir.c_str(), 0600), 0);
        return inDir;
      case NotAPicture::DevZero:
        return "/dev/zero";
      case NotAPicture::DevRandom:
        return "/dev/urandom";
      case NotAPicture::Folder:
        EXPECT_TRUE(std::filesystem::create_directory(inDir));
        return inDir;
      case NotAPicture::Sparse:
        EXPECT_TRUE(SaveBmpFile(inDir, BmpBytes(bmp_cases::Plain(24), 24)));
        std::filesystem::resize_file(inDir, SPARSE_PICTURE_FILE_BYTES);
        return inDir;
      default:
        ADD_FAILURE() << "no such thing on this system";
        return inDir;
    }
  }

  QTemporaryDir m_dir;
};

// Each is refused at once, by what it is, with nothing of it read: reading /dev/zero or 8 GiB
// of hole would take the window away for a long time, and a pipe without a writer for ever.
TEST_P(NotAPictureChoices, AreRefusedAtOnceWithTheReason) {
  ASSERT_TRUE(m_dir.isValid());
  const NotAPictureCase& c = GetParam();
  const std::string path = Make(c.kind);

  // The layer's own reading, with the time it takes.
  CQtPlatform platform;
  QElapsedTimer clock;
  clock.start();
  const CImageLoadResult loaded = platform.LoadBitmapFile(path, BMP_CASE_MAX_PIXELS);
  const qint64 took = clock.elapsed();
  EXPECT_FALSE(loaded.ok);
  EXPECT_EQ(loaded.error, c.reason);
  EXPECT_LT(took, 1000) << "the refusal waited or read";

  GuiSession s;
  s.Run([&](CQtDialogWindow&) {
    const std::vector<COLORREF> before = Cells(s.Dlg());
    const Chosen chosen = ChooseInTheDialog(s, path);
    if (c.kind == NotAPicture::Folder) {
      // Qt's dialog opens a chosen folder instead of closing: the window never gets to read it.
      EXPECT_FALSE(chosen.taken) << "the dialog closed on a folder";
      EXPECT_FALSE(chosen.warning.has_value());
    } else {
      EXPECT_TRUE(chosen.taken);
      ASSERT_TRUE(chosen.warning.has_value()) << "the user was not told";
      EXPECT_EQ(*chosen.warning, Refusal(path, c.reason));
    }
    EXPECT_EQ(Cells(s.Dlg()), before) << "cells changed";
    // The window answers at once after the refusal.
    QElapsedTimer answer;
    answer.start();
    s.Click(IDC_STEP);
    EXPECT_TRUE(s.WaitIdle());
    EXPECT_EQ(s.Text(IDC_GENERATION), "1");
    EXPECT_LT(answer.elapsed(), 1000);
  });
}

INSTANTIATE_TEST_SUITE_P(FileDialog, NotAPictureChoices, ::testing::ValuesIn(NotAPictureCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The system's reasons for not opening a path, in the user's words.
TEST(PictureFileErrors, TheSystemsReasonIsToldInPlainWords) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string base = dir.path().toStdString();
  CQtPlatform platform;
  const auto reasonFor = [&](const std::string& path) {
    const CImageLoadResult loaded = platform.LoadBitmapFile(path, BMP_CASE_MAX_PIXELS);
    EXPECT_FALSE(loaded.ok) << path;
    return loaded.error;
  };

  EXPECT_EQ(reasonFor(base + "/missing.bmp"), PICTURE_FILE_NO_SUCH_FILE);
  EXPECT_EQ(reasonFor(base + "/missing/in/folders.bmp"), PICTURE_FILE_NO_SUCH_FILE);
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
  const CImageLoadResult loaded = platform.LoadBitmapFile(path, BMP_CASE_MAX_PIXELS);
  EXPECT_FALSE(loaded.ok);
  EXPECT_EQ(loaded.error, PICTURE_FILE_ACCESS_DENIED);
}

// The message box names the file and gives the reason for the system's errors too.
TEST(PictureFileErrors, TheMessageNamesTheFileAndTheReason) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string path = dir.filePath(QStringLiteral("loop.bmp")).toStdString();
  ASSERT_EQ(::symlink(path.c_str(), path.c_str()), 0);
  GuiSession s;
  s.Run([&](CQtDialogWindow&) {
    const std::vector<COLORREF> before = Cells(s.Dlg());
    const Chosen chosen = ChooseInTheDialog(s, path);
    EXPECT_TRUE(chosen.taken);
    ASSERT_TRUE(chosen.warning.has_value()) << "the user was not told";
    EXPECT_EQ(*chosen.warning, Refusal(path, PICTURE_FILE_LINK_LOOP));
    EXPECT_EQ(Cells(s.Dlg()), before);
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
  const CImageLoadResult loaded = platform.LoadBitmapFile(longest, BMP_CASE_MAX_PIXELS);
  ASSERT_TRUE(loaded.ok) << loaded.error;
  EXPECT_EQ(loaded.image.pixels, picture.pixels);

  for (std::size_t length : {std::size_t{4095}, std::size_t{4096}, std::size_t{4097},
                             std::size_t{65536}, std::size_t{1} << 20}) {
    std::string path = "/";
    while (path.size() < length)
      path += std::string(std::min<std::size_t>(255, length - path.size()), 'p') + "/";
    path.resize(length);
    const CImageLoadResult refused = platform.LoadBitmapFile(path, BMP_CASE_MAX_PIXELS);
    EXPECT_FALSE(refused.ok) << length;
    EXPECT_TRUE(refused.error == PICTURE_FILE_NAME_TOO_LONG ||
                refused.error == PICTURE_FILE_NO_SUCH_FILE)
        << length << ": " << refused.error;
  }
}

// A second thread cuts the file short and writes it back while the window loads it again and
// again through the file dialog: each load brings in the whole picture or is refused with a
// message and changes no cell.
TEST(ShrinkingPicture, EachLoadIsTheWholePictureOrARefusal) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string path = dir.filePath(QStringLiteral("shrinking.bmp")).toStdString();
  BmpPicture picture{64, 48, {}};
  for (int j = 0; j < picture.height; ++j) {
    for (int i = 0; i < picture.width; ++i) {
      picture.pixels.push_back(RGB(4 * i, 5 * j, 255 - 3 * i));
    }
  }
  GuiSession s;
  int whole = 0, refused = 0, cycles = 0;
  s.Run([&](CQtDialogWindow&) {
    std::vector<COLORREF> loadedCells = Cells(s.Dlg());
    const int x0 = (s.Dlg().m_width - picture.width) / 2;
    const int y0 = (s.Dlg().m_height - picture.height) / 2;
    for (int j = 0; j < picture.height; ++j) {
      for (int i = 0; i < picture.width; ++i) {
        loadedCells[CellIndex(x0 + i, y0 + j)] = picture.At(i, j);
      }
    }
    CShrinkingFile file(path, BmpBytes(picture, 24));
    for (int load = 0; load < 100; ++load) {
      const std::vector<COLORREF> before = Cells(s.Dlg());
      const Chosen chosen = ChooseInTheDialog(s, path);
      ASSERT_TRUE(chosen.taken);
      if (chosen.warning) {
        ++refused;
        EXPECT_EQ(chosen.warning->rfind("The file \"" + path + "\" could not be read", 0), 0u)
            << *chosen.warning;
        ASSERT_EQ(Cells(s.Dlg()), before) << "a refused load changed cells, load " << load;
      } else {
        ++whole;
        ASSERT_EQ(Cells(s.Dlg()), loadedCells) << "a load brought in part of it, load " << load;
      }
    }
    cycles = file.Cycles();
  });
  std::printf("100 loads: %d whole, %d refused, while the file was cut %d times\n", whole, refused,
              cycles);
  EXPECT_GT(cycles, 0);
}

long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long total = 0, resident = 0;
  statm >> total >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Two hundred loads in a row of a 48 MiB picture at the pixel limit, through the window's own
// loading: the buffers of each load are given back, so the resident memory after the last
// stands within 2 MB of where it stood after the tenth.
TEST(PictureMemory, TwoHundredLoadsAtThePixelLimitDoNotGrowTheResidentMemory) {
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
  GuiSession s;
  long after10 = 0, after200 = 0;
  s.Run([&](CQtDialogWindow&) {
    for (int load = 1; load <= 200; ++load) {
      const Chosen chosen = ChooseInTheDialog(s, path);
      ASSERT_TRUE(chosen.taken);
      ASSERT_FALSE(chosen.warning.has_value()) << *chosen.warning;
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
