// Loading a picture into the middle of the live area: where it lands for every size, the
// clipping of a picture larger than the live area, cancel and load failure, and what the
// import leaves alone; the fit entry and a picture fitted or clipped by it. Also checks the BMP
// writer that the loader tests build their files with.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "picture/file_name_text.h"
#include "picture/picture_decode.h"
#include "picture/picture_fit.h"
#include "picture/picture_header.h"
#include "platform/win_app.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/fake_picture_codec.h"
#include "tests/support/png_test_files.h"
#include "tests/support/test_app.h"
#include "tests/support/test_window.h"

namespace {

constexpr const char* PATH = "/pictures/field.bmp";

// A picture whose pixels all differ, with junk in the top byte that no cell may receive.
CLoadedImage Numbered(int width, int height, COLORREF base) {
  CLoadedImage image;
  image.width = width;
  image.height = height;
  image.pixels.resize(static_cast<std::size_t>(width) * height);
  for (int j = 0; j < height; ++j) {
    for (int i = 0; i < width; ++i) {
      image.pixels[static_cast<std::size_t>(j) * width + i] =
          0xA5000000u | (base + static_cast<COLORREF>(i * 1000 + j));
    }
  }
  return image;
}

// Answers the file dialog with PATH and the loader with the result; counts the loads.
struct ScriptedImport {
  int loads = 0;
  std::string loadedPath;

  void Answer(TestWindow& t, const CImageLoadResult& result) {
    t.window.AnswerOpenFile(PATH);
    t.platform.SetImageLoader([this, result](const std::string& path, const CPictureRequest&) {
      ++loads;
      loadedPath = path;
      return result;
    });
  }
  void Import(TestWindow& t, const CLoadedImage& image) {
    Answer(t, CImageLoadResult{true, image, {}});
    t.window.Click(IDC_LOAD_IMAGE);
  }
};

// The plane after placing the picture's top-left pixel at (x0, y0) over `before`, keeping
// only what falls inside the live area.
std::vector<COLORREF> Placed(std::vector<COLORREF> before, const CLoadedImage& image, int x0,
                             int y0, int width, int height) {
  for (int i = 0; i < image.width; ++i) {
    for (int j = 0; j < image.height; ++j) {
      const int x = x0 + i, y = y0 + j;
      if (x >= 0 && x < width && y >= 0 && y < height) {
        before[CellIndex(x, y)] = image.Pixel(i, j) & 0xFFFFFFu;
      }
    }
  }
  return before;
}

TEST(ImageImport, CentresThePictureAndDropsWhatFallsOutsideTheLiveArea) {
  struct Case {
    int width, height, x0, y0;
  };
  const Case cases[] = {
      {372, 297, 0, 0},
      // An odd margin leaves its extra column on the right: the last live column stays.
      {371, 297, 0, 0},
      {1, 1, 185, 148},
      {2, 2, 185, 147},
      {100, 51, 136, 123},
      // Larger pictures keep their middle in the middle; the divisions truncate toward zero.
      {380, 310, -4, -6},
      {375, 300, -1, -1},
      {1000, 3, -314, 147},
      {3, 400, 184, -51},
  };
  for (const Case& c : cases) {
    TestWindow t;
    // Random cells everywhere, the capacity outside the live area included, show any cell
    // the import should not have written.
    FillRandom(t.dlg->m_cells, 17);
    const std::vector<COLORREF> before = Plane(t);
    const CLoadedImage image = Numbered(c.width, c.height, 0x100000u);
    t.window.ClearRecords();

    ScriptedImport import;
    import.Import(t, image);

    EXPECT_EQ(Plane(t), Placed(before, image, c.x0, c.y0, 372, 297))
        << c.width << " x " << c.height;
    EXPECT_EQ(import.loadedPath, PATH);
    EXPECT_EQ(t.window.InvalidateCount(), 1);
    EXPECT_EQ(t.window.ProgressPositions().back(), 0);
    EXPECT_TRUE(t.window.MessageTexts().empty());
  }
}

TEST(ImageImport, TheRedrawShowsTheImportedPicture) {
  TestWindow t;
  ScriptedImport import;
  const CLoadedImage image = Numbered(100, 51, 0x200000u);
  import.Import(t, image);
  EXPECT_EQ(t.Pixel(136, 123), image.Pixel(0, 0) & 0xFFFFFFu);
  EXPECT_EQ(t.Pixel(235, 173), image.Pixel(99, 50) & 0xFFFFFFu);
  EXPECT_EQ(t.Pixel(236, 173), CELL_WHITE);
}

TEST(ImageImport, ASecondImportOverlaysTheFirst) {
  TestWindow t;
  const std::vector<COLORREF> white = Plane(t);
  const CLoadedImage first = Numbered(100, 51, 0x100000u);
  const CLoadedImage second = Numbered(1, 1, 0x300000u);
  ScriptedImport import;
  import.Import(t, first);
  import.Import(t, second);
  EXPECT_EQ(Plane(t), Placed(Placed(white, first, 136, 123, 372, 297), second, 185, 148, 372, 297));
  EXPECT_EQ(import.loads, 2);
}

TEST(ImageImport, KeepsTheViewTheCountAndThePen) {
  TestWindow t;
  t.window.Click(IDC_STEP);
  t.SetZoom(4);
  t.dlg->m_viewX = 5;
  t.dlg->m_viewY = 6;
  t.dlg->m_penR = 1;
  t.dlg->m_penG = 2;
  t.dlg->m_penB = 3;
  FillRandom(t.dlg->m_next, 8);
  const std::vector<COLORREF> next(t.dlg->m_next, t.dlg->m_next + GRID_CELLS);

  ScriptedImport import;
  import.Import(t, Numbered(100, 51, 0));

  EXPECT_EQ(t.dlg->m_zoom, 4);
  EXPECT_EQ(t.dlg->m_viewX, 5);
  EXPECT_EQ(t.dlg->m_viewY, 6);
  EXPECT_EQ(t.dlg->m_generation, 1);
  EXPECT_EQ(t.window.Text(IDC_GENERATION), "1");
  EXPECT_EQ(t.dlg->PenColour(), RGB(1, 2, 3));
  EXPECT_TRUE(std::equal(next.begin(), next.end(), t.dlg->m_next));
}

TEST(ImageImport, ACancelChangesNothing) {
  TestWindow t;
  FillRandom(t.dlg->m_cells, 3);
  const std::vector<COLORREF> before = Plane(t);
  ScriptedImport import;
  import.Answer(t, CImageLoadResult{true, Numbered(10, 10, 0), {}});
  t.window.AnswerOpenFile(std::nullopt);
  t.window.ClearRecords();

  t.window.Click(IDC_LOAD_IMAGE);

  EXPECT_EQ(import.loads, 0);
  EXPECT_EQ(Plane(t), before);
  EXPECT_TRUE(t.window.Events().empty());
  EXPECT_TRUE(t.window.ProgressPositions().empty());
}

TEST(ImageImport, AFileThatWillNotLoadChangesNoCellAndIsNamedInOneWarning) {
  AppObject app;
  TestWindow t;
  FillRandom(t.dlg->m_cells, 4);
  const std::vector<COLORREF> before = Plane(t);
  ScriptedImport import;
  import.Answer(t, CImageLoadResult{false, {}, "not a bitmap"});
  const std::size_t captions = t.window.MessageCaptions().size();
  t.window.ClearRecords();

  t.window.Click(IDC_LOAD_IMAGE);

  EXPECT_EQ(import.loads, 1);
  EXPECT_EQ(Plane(t), before);
  const std::vector<std::string> messages = t.window.MessageTexts();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find(PATH), std::string::npos) << messages[0];
  ASSERT_EQ(t.window.MessageCaptions().size(), captions + 1);
  EXPECT_EQ(t.window.MessageCaptions().back(), app.Name());
  EXPECT_EQ(t.window.InvalidateCount(), 0);
  EXPECT_TRUE(t.window.ProgressPositions().empty());
}

// "Fit pictures to the field": the check entry and the setting follow each other, the entry
// stays usable while the commands are locked, and a picture larger than the live area loads
// clipped around its middle or fitted into it as the entry says, through the real decoding path
// with a fake codec behind it.

// Loads PATH as the platform would, from a PNG header of the picture's size with the picture
// itself handed over by the fake codec; keeps the request each load was made for.
struct CodecImport {
  CFakePictureCodec codec;
  std::vector<std::uint8_t> bytes;
  std::vector<CPictureRequest> requests;

  void Answer(TestWindow& t, const CLoadedImage& picture) {
    codec.picture = picture;
    bytes = PngClaiming(static_cast<std::uint32_t>(picture.width),
                        static_cast<std::uint32_t>(picture.height));
    t.window.AnswerOpenFile(PATH);
    t.platform.SetImageLoader([this](const std::string&, const CPictureRequest& request) {
      requests.push_back(request);
      return DecodePicture(bytes, request, codec);
    });
  }
};

TEST(FitPictures, TheEntryAndTheSettingFlipTogetherAndStayUsableWhileTheCommandsAreLocked) {
  TestWindow t;
  EXPECT_FALSE(t.dlg->m_fitPictures);
  EXPECT_FALSE(t.dlg->IsSystemMenuItemChecked(IDM_FIT_PICTURES));
  for (const bool expected : {true, false, true}) {
    t.window.ChooseMenuEntry(IDM_FIT_PICTURES);
    EXPECT_EQ(t.dlg->m_fitPictures, expected);
    EXPECT_EQ(t.dlg->IsSystemMenuItemChecked(IDM_FIT_PICTURES), expected);
  }
  // It changes no cell, so a job leaves it usable while Go to generation... is greyed.
  t.dlg->EnableControls(false, true);
  EXPECT_FALSE(t.window.MenuEntryEnabled(IDM_GOTO));
  EXPECT_TRUE(t.window.MenuEntryEnabled(IDM_FIT_PICTURES));
  t.window.ChooseMenuEntry(IDM_FIT_PICTURES);
  EXPECT_FALSE(t.dlg->m_fitPictures);
}

TEST(FitPictures, ALargePictureLoadsClippedOrFittedAsTheEntrySays) {
  TestWindow t(CSize{40, 30});
  const CLoadedImage large = Numbered(100, 50, 0x10000);
  CodecImport import;
  import.Answer(t, large);

  const std::vector<COLORREF> white = Plane(t);
  t.window.Click(IDC_LOAD_IMAGE);
  EXPECT_EQ(Plane(t), Placed(white, large, (40 - 100) / 2, (30 - 50) / 2, 40, 30));
  ASSERT_EQ(import.requests.size(), 1u);
  EXPECT_EQ(import.requests[0].maxPixels, MAX_IMPORT_PIXELS);
  EXPECT_EQ(import.requests[0].fieldWidth, 40);
  EXPECT_EQ(import.requests[0].fieldHeight, 30);
  EXPECT_FALSE(import.requests[0].fit);

  t.window.ChooseMenuEntry(IDM_FIT_PICTURES);
  FillRandom(t.dlg->m_cells, 9);
  const std::vector<COLORREF> before = Plane(t);
  t.window.Click(IDC_LOAD_IMAGE);
  ASSERT_EQ(import.requests.size(), 2u);
  EXPECT_TRUE(import.requests[1].fit);
  // 100 x 50 fits the 40 x 30 field as 40 x 20, centred five rows down.
  CAreaAverage average(100, 50, 40, 20);
  for (int y = 0; y < 50; ++y) average.AddRow(y, large.pixels.data() + y * 100);
  EXPECT_EQ(Plane(t), Placed(before, average.Take(), 0, 5, 40, 30));
}

TEST(FitPictures, ADamagedFileLeavesEveryCellAndIsTold) {
  AppObject app;
  TestWindow t;
  t.window.ChooseMenuEntry(IDM_FIT_PICTURES);
  FillRandom(t.dlg->m_cells, 6);
  const std::vector<COLORREF> before = Plane(t);
  CodecImport import;
  import.Answer(t, Numbered(500, 400, 0));
  import.bytes.resize(import.bytes.size() - 3);
  t.window.Click(IDC_LOAD_IMAGE);
  EXPECT_EQ(Plane(t), before);
  EXPECT_EQ(import.codec.decodes, 0);
  EXPECT_EQ(
      t.window.MessageTexts(),
      std::vector<std::string>{"The file \"" + std::string(PATH) +
                               "\" could not be read as a picture:\n" + DAMAGED_PICTURE_REASON});
}

// The BMP writer behind the loader's fixtures, checked against the published layout.

std::uint32_t U32(const std::vector<std::uint8_t>& f, std::size_t at) {
  return f.at(at) | f.at(at + 1) << 8 | f.at(at + 2) << 16 | std::uint32_t{f.at(at + 3)} << 24;
}
std::uint16_t U16(const std::vector<std::uint8_t>& f, std::size_t at) {
  return static_cast<std::uint16_t>(f.at(at) | f.at(at + 1) << 8);
}

TEST(BmpWriter, WritesTheBytesOfTheFormat) {
  // 2 x 2 at 24 bits, bottom-up: rows of 6 bytes padded to 8, the bottom row first, each
  // pixel stored blue, green, red.
  const BmpPicture picture{2, 2, {0x0000FFu, 0x00FF00u, 0xFF0000u, 0xFFFFFFu}};
  // clang-format off
  const std::vector<std::uint8_t> expected = {
      'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  // type, file size, reserved, pixel offset
      40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0,             // header size, width, height
      1, 0, 24, 0, 0, 0, 0, 0, 16, 0, 0, 0,            // planes, bits, no compression, image size
      0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0,              // 2835 pixels per metre both ways
      0, 0, 0, 0, 0, 0, 0, 0,                          // no palette colours used or important
      0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0,              // bottom row: blue, white, padding
      0, 0, 0xFF, 0, 0xFF, 0, 0, 0};                   // top row: red, green, padding
  // clang-format on
  EXPECT_EQ(BmpBytes(picture, 24), expected);

  // 10 x 1 at 1 bit: the palette in order of first appearance, the leftmost pixel in the most
  // significant bit, the row padded to 4 bytes.
  const COLORREF a = 0x102030u, b = 0x405060u;
  const BmpPicture bits{10, 1, {a, b, b, a, a, a, a, a, a, b}};
  const std::vector<std::uint8_t> one = BmpBytes(bits, 1);
  ASSERT_EQ(one.size(), 54u + 8u + 4u);
  EXPECT_EQ(U32(one, 10), 62u);
  EXPECT_EQ(U32(one, 46), 2u);
  EXPECT_EQ(
      std::vector<std::uint8_t>(one.begin() + 54, one.end()),
      (std::vector<std::uint8_t>{0x10, 0x20, 0x30, 0, 0x40, 0x50, 0x60, 0, 0x60, 0x40, 0, 0}));

  // 3 x 2 at 4 bits, top-down: a negative height and the top row stored first.
  const BmpPicture nibbles{3, 2, {a, b, a, 0u, a, 0u}};
  const std::vector<std::uint8_t> four = BmpBytes(nibbles, 4, BmpRowOrder::TopDown);
  ASSERT_EQ(four.size(), 54u + 64u + 8u);
  EXPECT_EQ(static_cast<std::int32_t>(U32(four, 22)), -2);
  EXPECT_EQ(std::vector<std::uint8_t>(four.begin() + 118, four.end()),
            (std::vector<std::uint8_t>{0x01, 0x00, 0, 0, 0x20, 0x20, 0, 0}));

  // 32 bits: blue, green, red and an unused zero byte; no palette.
  const std::vector<std::uint8_t> wide = BmpBytes(BmpPicture{1, 1, {0xA5332211u}}, 32);
  ASSERT_EQ(wide.size(), 58u);
  EXPECT_EQ(U32(wide, 54), 0x00112233u);
}

// Decodes what the writer produced, field by field, for every depth and row order.
TEST(BmpWriter, ReadsBackAtEveryDepthAndRowOrder) {
  for (const int bpp : {1, 4, 8, 24, 32}) {
    for (const BmpRowOrder order : {BmpRowOrder::BottomUp, BmpRowOrder::TopDown}) {
      for (const CSize size : {CSize{1, 1}, CSize{9, 3}, CSize{33, 2}}) {
        BmpPicture picture{size.cx, size.cy, {}};
        const int colours = bpp <= 8 ? 1 << bpp : 1 << 24;
        for (int k = 0; k < size.cx * size.cy; ++k) {
          picture.pixels.push_back(static_cast<COLORREF>((k * 2654435761u) % colours) * 0x10101u &
                                   0xFFFFFFu);
        }
        const std::vector<std::uint8_t> f = BmpBytes(picture, bpp, order);
        const std::string label =
            std::to_string(bpp) + " bpp " + std::to_string(size.cx) + "x" + std::to_string(size.cy);
        ASSERT_EQ(U16(f, 0), 0x4D42u) << label;
        ASSERT_EQ(U32(f, 2), f.size()) << label;
        ASSERT_EQ(U32(f, 14), 40u) << label;
        ASSERT_EQ(static_cast<std::int32_t>(U32(f, 18)), size.cx) << label;
        const auto height = static_cast<std::int32_t>(U32(f, 22));
        ASSERT_EQ(height, order == BmpRowOrder::TopDown ? -size.cy : size.cy) << label;
        ASSERT_EQ(U16(f, 26), 1u) << label;
        ASSERT_EQ(U16(f, 28), bpp) << label;
        ASSERT_EQ(U32(f, 30), 0u) << label;
        const std::uint32_t offset = U32(f, 10);
        const std::size_t rowBytes = ((size.cx * bpp + 31) / 32) * 4;
        ASSERT_EQ(offset, 54u + 4u * U32(f, 46)) << label;
        ASSERT_EQ(f.size(), offset + rowBytes * size.cy) << label;
        for (int s = 0; s < size.cy; ++s) {
          const int j = order == BmpRowOrder::TopDown ? s : size.cy - 1 - s;
          const std::size_t row = offset + s * rowBytes;
          for (int i = 0; i < size.cx; ++i) {
            std::size_t at = 0;
            if (bpp <= 8) {
              const int bit = i * bpp;
              const int index = (f[row + bit / 8] >> (8 - bpp - bit % 8)) & ((1 << bpp) - 1);
              at = 54 + 4 * static_cast<std::size_t>(index);
            } else {
              at = row + static_cast<std::size_t>(i) * (bpp / 8);
            }
            const COLORREF c = RGB(f[at + 2], f[at + 1], f[at]);
            ASSERT_EQ(c, picture.At(i, j)) << label << " pixel " << i << "," << j;
          }
        }
      }
    }
  }
}

// The spoiled headers change the fields a loader checks and nothing else.
TEST(BmpWriter, SpoilsTheMagicAndTheClaimedSizeInPlace) {
  const std::vector<std::uint8_t> good =
      BmpBytes(BmpPicture{3, 2, std::vector<COLORREF>(6, 7)}, 24);
  const std::vector<std::uint8_t> magic = BmpWithBadMagic(good);
  EXPECT_NE(U16(magic, 0), 0x4D42u);
  EXPECT_TRUE(std::equal(good.begin() + 2, good.end(), magic.begin() + 2));
  const std::vector<std::uint8_t> huge = BmpWithClaimedSize(good, 1 << 20, -(1 << 20));
  EXPECT_EQ(U32(huge, 18), 1u << 20);
  EXPECT_EQ(static_cast<std::int32_t>(U32(huge, 22)), -(1 << 20));
  EXPECT_EQ(huge.size(), good.size());
  EXPECT_EQ(U32(huge, 2), U32(good, 2));
}

}  // namespace

// A picture named at start-up: loaded once the first Reset has made the field white, on the
// user-interface thread (the Reset's worker posts it), before the controls are unlocked.

namespace {

constexpr const char* LATIN1_PATH = "/pictures/caf\xE9.bmp";

struct StartedWith {
  std::unique_ptr<CAutomatonDlg> dlg = std::make_unique<CAutomatonDlg>();
  CRecordingPlatform platform;
  std::vector<std::string> loadedPaths;
  CRecordingNativeWindow& window;

  StartedWith(const std::optional<std::string>& picture, const CImageLoadResult& result)
      : window(Start(picture, result)) {
    platform.JoinWorkers();
  }
  CRecordingNativeWindow& Start(const std::optional<std::string>& picture,
                                const CImageLoadResult& result) {
    platform.SetImageLoader([this, result](const std::string& path, const CPictureRequest&) {
      loadedPaths.push_back(path);
      return result;
    });
    dlg->SetStartPicture(picture);
    return platform.Open(*dlg, MAIN_DIALOG);
  }
  bool AllUnlocked() const {
    for (int id : {IDC_STEP, IDC_RESET, IDC_LOAD_IMAGE, IDC_FILL, IDC_AUTO, IDC_PEN_R}) {
      if (!window.Enabled(id)) return false;
    }
    return true;
  }
  bool AllLocked() const {
    for (int id : {IDC_STEP, IDC_RESET, IDC_LOAD_IMAGE, IDC_FILL, IDC_AUTO, IDC_PEN_R}) {
      if (window.Enabled(id)) return false;
    }
    return true;
  }
};

std::vector<COLORREF> WhitePlane() {
  return std::vector<COLORREF>(GRID_CELLS, 0xFFFFFFu);
}

}  // namespace

TEST(StartPicture, LoadsCentredAfterTheFirstResetBeforeTheControlsUnlock) {
  const CLoadedImage image = Numbered(100, 51, 0x10);
  StartedWith t(LATIN1_PATH, CImageLoadResult{true, image, {}});

  // The Reset has run and posted the load; nothing is read yet and every command is locked.
  EXPECT_EQ(t.window.PostedCommands(), std::vector<UINT>{ID_LOAD_START_PICTURE});
  EXPECT_TRUE(t.loadedPaths.empty());
  EXPECT_EQ(Plane(t.dlg->m_cells), WhitePlane());
  EXPECT_TRUE(t.AllLocked());

  t.window.ServeWakes();

  EXPECT_EQ(t.loadedPaths, std::vector<std::string>{LATIN1_PATH}) << "the name's bytes, unchanged";
  EXPECT_EQ(Plane(t.dlg->m_cells), Placed(WhitePlane(), image, 136, 123, 372, 297));
  EXPECT_EQ(t.dlg->m_backBitmap.GetPixel(136, 123), image.Pixel(0, 0) & 0xFFFFFFu);
  EXPECT_TRUE(t.AllUnlocked());
  EXPECT_EQ(t.window.Text(IDC_GENERATION), "0");
  EXPECT_TRUE(t.window.MessageTexts().empty());

  // A later Reset clears the field and leaves it white: the picture was for the start only.
  t.window.Click(IDC_RESET);
  t.platform.JoinWorkers();
  EXPECT_TRUE(t.window.PostedCommands().empty());
  EXPECT_EQ(Plane(t.dlg->m_cells), WhitePlane());
  EXPECT_TRUE(t.AllUnlocked());
}

TEST(StartPicture, AFileThatWillNotLoadIsToldAndLeavesTheFieldWhiteAndTheWindowUsable) {
  AppObject app;
  StartedWith t(LATIN1_PATH, CImageLoadResult{false, {}, "there is no such file."});
  t.window.ServeWakes();

  ASSERT_EQ(t.loadedPaths.size(), 1u);
  const std::vector<std::string> messages = t.window.MessageTexts();
  ASSERT_EQ(messages.size(), 1u);
  // The same words as Load image... gives, the Latin-1 byte spelt out in the UTF-8 message.
  EXPECT_EQ(messages[0],
            "The file \"/pictures/caf\\xE9.bmp\" could not be read as a picture:\n"
            "there is no such file.");
  EXPECT_EQ(t.window.MessageCaptions().back(), app.Name());
  EXPECT_EQ(Plane(t.dlg->m_cells), WhitePlane());
  EXPECT_TRUE(t.AllUnlocked());
  EXPECT_FALSE(t.window.Ended());
}

TEST(StartPicture, AnEmptyNameIsLoadedAndRefusedAsAMissingFileIs) {
  AppObject app;
  StartedWith t("", CImageLoadResult{false, {}, "No such file or directory"});
  EXPECT_EQ(t.window.PostedCommands(), std::vector<UINT>{ID_LOAD_START_PICTURE});
  t.window.ServeWakes();
  EXPECT_EQ(t.loadedPaths, std::vector<std::string>{""});
  EXPECT_EQ(t.window.MessageTexts(),
            std::vector<std::string>{"The file \"\" could not be read as a picture:\n"
                                     "No such file or directory"});
  EXPECT_TRUE(t.AllUnlocked());
}

TEST(StartPicture, WithoutOneTheFirstResetUnlocksTheControlsItself) {
  StartedWith t(std::nullopt, CImageLoadResult{true, Numbered(4, 4, 0), {}});
  EXPECT_TRUE(t.window.PostedCommands().empty());
  EXPECT_TRUE(t.AllUnlocked());
  EXPECT_TRUE(t.loadedPaths.empty());
}

TEST(FileNameText, ShowsValidUtf8AsItIsAndSpellsOutEveryOtherByte) {
  const std::pair<std::string, std::string> cases[] = {
      {"/pictures/field.bmp", "/pictures/field.bmp"},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80.bmp",
       "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80.bmp"},
      {"caf\xE9.bmp", "caf\\xE9.bmp"},
      {"\xC0\x80", "\\xC0\\x80"},                    // an overlong NUL
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},           // a UTF-16 surrogate
      {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},  // beyond U+10FFFF
      {"a\xE2\x82", "a\\xE2\\x82"},                  // cut short at the end
      {"\xE2\x82"
       "b",
       "\\xE2\\x82b"},  // cut short by an ASCII byte
      {"\xFF", "\\xFF"},
      // Control characters, which would break the message's lines or reach a terminal.
      {"two\nlines.bmp", "two\\x0Alines.bmp"},
      {"\t\x1B[2J\x7F", "\\x09\\x1B[2J\\x7F"},
      {"\xC2\x9B"
       "2J \xC2\xA0",
       "\\xC2\\x9B"
       "2J \xC2\xA0"},  // C1's CSI; the no-break space stays
  };
  for (const auto& [name, text] : cases) EXPECT_EQ(FileNameText(name), text) << text;
}
