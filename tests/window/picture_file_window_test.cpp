// Hostile choices in the file-open dialog of the real window, and hostile paths handed to the
// layer's own reading: what is no picture file is refused at once with the reason, a missing
// path is told as missing, and a file that shrinks while it loads never brings in anything
// but the whole picture.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/cell_grid.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/picture_file_cases.h"
#include "tests/support/small_pictures.h"
#include "tests/window/temp_folder.h"
#include "tests/window/window_driver.h"

namespace {

using Clock = std::chrono::steady_clock;

// What choosing a path in the file dialog came to.
struct Chosen {
  bool taken = false;  // the dialog closed with the path chosen
  std::optional<std::string> warning;
};

Chosen ChooseInTheDialog(IWindowDriver& d, const std::string& path) {
  Chosen chosen;
  const auto box = d.AnswerNextMessageBox([&] {
    const auto dialog = d.ChooseFileInDialog([&] { d.Click(IDC_LOAD_IMAGE); }, path);
    EXPECT_TRUE(dialog.has_value()) << "no file dialog";
    chosen.taken = dialog.has_value() && dialog->taken;
  });
  if (box) chosen.warning = box->text;
  return chosen;
}

std::string Refusal(const std::string& path, const std::string& reason) {
  return "The file \"" + path + "\" could not be read as a picture:\n" + reason;
}

std::vector<COLORREF> Cells(const CAutomatonDlg& dlg) {
  return std::vector<COLORREF>(dlg.m_cells, dlg.m_cells + GRID_CELLS);
}

long long MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// A choice that is no picture file, named as a picture of one format and, where it holds bytes,
// beginning as one.
struct NotAPictureChoice {
  std::string name;
  NotAPictureCase what;
  SmallPictureFile looks;
};

void PrintTo(const NotAPictureChoice& c, std::ostream* os) {
  *os << c.name;
}

// Every case as a BMP; a pipe and a huge file also as each format the platform's codec reads,
// which must be refused as early, before any codec sees a byte.
std::vector<NotAPictureChoice> NotAPictureChoiceCases() {
  const SmallPictureFile bmp{"Bmp", ".bmp", BmpBytes(bmp_cases::Plain(24), 24)};
  std::vector<NotAPictureChoice> choices;
  for (const NotAPictureCase& c : NotAPictureCases()) {
    choices.push_back({c.name, c, bmp});
    if (c.kind != NotAPicture::Fifo && c.kind != NotAPicture::NamedPipe &&
        c.kind != NotAPicture::Sparse) {
      continue;
    }
    for (const SmallPictureFile& looks : SmallPictureFiles()) {
      choices.push_back({std::string(c.name) + looks.name, c, looks});
    }
  }
  return choices;
}

class NotAPictureChoices : public ::testing::TestWithParam<NotAPictureChoice> {};

// Each is refused at once, by what it is, with nothing of it read: reading an endless device or
// 8 GiB of hole would take the window away for a long time, and a pipe without a writer for
// ever.
TEST_P(NotAPictureChoices, AreRefusedAtOnceWithTheReason) {
  const NotAPictureCase& c = GetParam().what;
  const SmallPictureFile& looks = GetParam().looks;
  CTempFolder dir;
  const MadeNotAPicture made = MakeNotAPicture(c.kind, dir.Path(), looks.extension, looks.bytes);
  const std::string& path = made.path;

  // The layer's own reading, with the time it takes.
  const Clock::time_point start = Clock::now();
  const CImageLoadResult loaded = LoadPictureFile(path, CPictureRequest{BMP_CASE_MAX_PIXELS});
  EXPECT_LT(MillisecondsSince(start), 1000) << "the refusal waited or read";
  EXPECT_FALSE(loaded.ok);
  EXPECT_EQ(loaded.error, c.reason);

  auto d = MakeWindowDriver();
  d->Run([&] {
    const std::vector<COLORREF> before = Cells(d->Dlg());
    const Chosen chosen = ChooseInTheDialog(*d, path);
    if (c.kind == NotAPicture::Folder) {
      // The dialog opens a chosen folder instead of closing: the window never gets to read it.
      EXPECT_FALSE(chosen.taken) << "the dialog closed on a folder";
      EXPECT_FALSE(chosen.warning.has_value());
    } else if (!d->Facts().systemFileDialog) {
      EXPECT_TRUE(chosen.taken);
      ASSERT_TRUE(chosen.warning.has_value()) << "the user was not told";
      EXPECT_EQ(*chosen.warning, Refusal(path, c.reason));
    } else if (chosen.taken) {
      ASSERT_TRUE(chosen.warning.has_value()) << "the user was not told";
      // The system's dialog may hand on a device name with the folder it was in, and Wine's
      // hands a pipe's name on as a file in C:\pipe, whose refusal is then its own.
      std::printf("%s\n", chosen.warning->c_str());
      if (c.kind != NotAPicture::NamedPipe) {
        EXPECT_NE(
            chosen.warning->find("\" could not be read as a picture:\n" + std::string(c.reason)),
            std::string::npos)
            << *chosen.warning;
      }
      if (c.kind == NotAPicture::Sparse) {
        EXPECT_EQ(*chosen.warning, Refusal(path, c.reason));
      }
    } else {
      std::printf("the system's dialog did not take %s\n", path.c_str());
    }
    EXPECT_EQ(Cells(d->Dlg()), before) << "cells changed";
    // The window answers at once after the refusal.
    const Clock::time_point answer = Clock::now();
    d->Click(IDC_STEP);
    EXPECT_TRUE(d->WaitIdle());
    EXPECT_EQ(d->Text(IDC_GENERATION), "1");
    EXPECT_LT(MillisecondsSince(answer), 1000);
  });
}

INSTANTIATE_TEST_SUITE_P(FileDialog, NotAPictureChoices,
                         ::testing::ValuesIn(NotAPictureChoiceCases()),
                         [](const auto& info) { return info.param.name; });

// A path that leads nowhere is told as no such file, however it misses.
TEST(PictureFileErrors, AMissingPathIsToldAsNoSuchFile) {
  CTempFolder dir;
  const std::filesystem::path base = dir.Path();
  const auto reasonFor = [](const std::filesystem::path& path) {
    const CImageLoadResult loaded =
        LoadPictureFile(path.string(), CPictureRequest{BMP_CASE_MAX_PIXELS});
    EXPECT_FALSE(loaded.ok) << path.string();
    return loaded.error;
  };
  EXPECT_EQ(reasonFor(base / "missing.bmp"), PICTURE_FILE_NO_SUCH_FILE);
  EXPECT_EQ(reasonFor(base / "missing" / "in" / "folders.bmp"), PICTURE_FILE_NO_SUCH_FILE);
}

// What loading a file again and again while it shrinks came to.
struct ShrinkingLoads {
  int whole = 0;
  int refused = 0;
  int cycles = 0;
};

// A second thread cuts the file at path short and writes bytes back while the window loads it
// `times` times through the file dialog: each load must bring in loadedCells or be refused with
// a message and change no cell.
void LoadWhileItShrinks(IWindowDriver& d, const std::string& path,
                        const std::vector<std::uint8_t>& bytes,
                        const std::vector<COLORREF>& loadedCells, int times,
                        ShrinkingLoads& loads) {
  CShrinkingFile file(path, bytes);
  // The cycles are counted however the loop ends, so that a failure's report tells them too.
  struct CountCycles {
    const CShrinkingFile& file;
    int& cycles;
    ~CountCycles() { cycles = file.Cycles(); }
  } count{file, loads.cycles};
  for (int load = 0; load < times; ++load) {
    const std::vector<COLORREF> before = Cells(d.Dlg());
    const Chosen chosen = ChooseInTheDialog(d, path);
    ASSERT_TRUE(chosen.taken) << "load " << load;
    if (chosen.warning) {
      ++loads.refused;
      EXPECT_EQ(chosen.warning->rfind("The file \"" + path + "\" could not be read", 0), 0u)
          << *chosen.warning;
      ASSERT_EQ(Cells(d.Dlg()), before) << "a refused load changed cells, load " << load;
    } else {
      ++loads.whole;
      ASSERT_EQ(Cells(d.Dlg()), loadedCells) << "a load brought in part of it, load " << load;
    }
  }
}

void PrintLoads(const ShrinkingLoads& loads) {
  std::printf("%d loads: %d whole, %d refused, while the file was cut %d times\n",
              loads.whole + loads.refused, loads.whole, loads.refused, loads.cycles);
}

// A BMP, whose every cell the test knows.
TEST(ShrinkingPicture, EachLoadIsTheWholePictureOrARefusal) {
  CTempFolder dir;
  const std::string path = dir.File("shrinking.bmp");
  BmpPicture picture{64, 48, {}};
  for (int j = 0; j < picture.height; ++j) {
    for (int i = 0; i < picture.width; ++i) {
      picture.pixels.push_back(RGB(static_cast<std::uint8_t>(4 * i),
                                   static_cast<std::uint8_t>(5 * j),
                                   static_cast<std::uint8_t>(255 - 3 * i)));
    }
  }
  auto d = MakeWindowDriver();
  ShrinkingLoads loads;
  d->Run([&] {
    std::vector<COLORREF> loadedCells = Cells(d->Dlg());
    const int x0 = (d->Dlg().m_width - picture.width) / 2;
    const int y0 = (d->Dlg().m_height - picture.height) / 2;
    for (int j = 0; j < picture.height; ++j) {
      for (int i = 0; i < picture.width; ++i) {
        loadedCells[CellIndex(x0 + i, y0 + j)] = picture.At(i, j);
      }
    }
    LoadWhileItShrinks(*d, path, BmpBytes(picture, 24), loadedCells, 100, loads);
  });
  PrintLoads(loads);
  EXPECT_GT(loads.cycles, 0);
}

// Fewer loads for each further format: under Wine each load takes about a third of a second.
constexpr int FORMAT_LOADS = 50;

class ShrinkingPictureOfAFormat : public ::testing::TestWithParam<SmallPictureFile> {};

// The same for each format the platform's codec decodes, whose decoder meets the cut file: what
// a whole load brings in is what the file gives when it stands still, loaded once first.
TEST_P(ShrinkingPictureOfAFormat, EachLoadIsTheWholePictureOrARefusal) {
  const SmallPictureFile& picture = GetParam();
  CTempFolder dir;
  const std::string path = dir.File(std::string("shrinking") + picture.extension);
  ASSERT_TRUE(SaveBmpFile(path, picture.bytes));
  auto d = MakeWindowDriver();
  ShrinkingLoads loads;
  d->Run([&] {
    const std::vector<COLORREF> white = Cells(d->Dlg());
    const Chosen still = ChooseInTheDialog(*d, path);
    ASSERT_TRUE(still.taken);
    ASSERT_FALSE(still.warning.has_value()) << *still.warning;
    const std::vector<COLORREF> loadedCells = Cells(d->Dlg());
    ASSERT_NE(loadedCells, white) << "the whole file brought in nothing";
    LoadWhileItShrinks(*d, path, picture.bytes, loadedCells, FORMAT_LOADS, loads);
  });
  PrintLoads(loads);
  EXPECT_GT(loads.cycles, 0);
}

INSTANTIATE_TEST_SUITE_P(FileDialog, ShrinkingPictureOfAFormat,
                         ::testing::ValuesIn(SmallPictureFiles()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
