// Save image on the recording platform: the window menu's entries, which commands save, the name
// offered, the file written (the live cells only, one pixel each, read back by the program's own
// decoder), the extension the name gets or its refusal, and the message that names the file when
// it cannot be written, with the PNG type's file made by the platform's encoder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "picture/bmp_decoder.h"
#include "tests/support/fake_picture_codec.h"
#include "tests/support/png_test_files.h"
#include "tests/support/test_window.h"
#include "tests/window/temp_folder.h"

namespace {

std::vector<std::uint8_t> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

CLoadedImage ReadBack(const std::string& path) {
  const CImageLoadResult result = DecodeBmp(Bytes(path), GRID_CELLS);
  EXPECT_TRUE(result.ok) << result.error;
  return result.image;
}

// What the file holds.
std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string{std::istreambuf_iterator<char>(in), {}};
}

// A window whose platform's codec writes PNG files as the test's own writer does, so that a
// file saved as PNG can be compared byte for byte with the writer's file of the live cells.
struct PngSavingWindow : TestWindow {
  CFakePictureCodec codec;
  explicit PngSavingWindow(CSize live) : TestWindow(live) {
    codec.encoder = [](const CLoadedImage& image) { return PngRgb8(image); };
    platform.SetPictureCodec(&codec);
  }
  CLoadedImage LiveCells() {
    CLoadedImage image;
    image.width = dlg->m_width;
    image.height = dlg->m_height;
    for (int j = 0; j < image.height; ++j) {
      for (int i = 0; i < image.width; ++i) image.pixels.push_back(Cell(i, j));
    }
    return image;
  }
};

TEST(ImageSave, TheWindowMenuOffersItBetweenTheSeparatorAndTheAboutEntry) {
  TestWindow t;
  EXPECT_EQ(t.window.SystemMenu(),
            (std::vector<std::string>{"", "Save image...", "Go to generation...",
                                      "Paste picture\tCtrl+V", "Copy picture\tCtrl+C",
                                      "Fit pictures to the field", "&About Mottle..."}));
}

// The menu's command, with any of the four low bits the system keeps for itself, and Ctrl+S's
// Save command each save; the name offered is the generation's.
TEST(ImageSave, EachSaveCommandWritesTheLiveCellsNamedAfterTheGeneration) {
  const std::function<void(CAutomatonDlg&)> commands[] = {
      [](CAutomatonDlg& d) { d.OnSysCommand(IDM_SAVE_IMAGE, 0); },
      [](CAutomatonDlg& d) { d.OnSysCommand(IDM_SAVE_IMAGE | 0xF, 0); },
      [](CAutomatonDlg& d) { d.OnCommand(ID_FILE_SAVE); },
  };
  for (const auto& command : commands) {
    CTempFolder folder;
    PngSavingWindow t(CSize{7, 5});
    FillRandom(t.dlg->m_cells, 11);
    t.dlg->m_generation = 42;
    const std::string path = folder.File("saved.bmp");
    t.window.AnswerSaveFile(path);
    command(*t.dlg);
    EXPECT_EQ(t.window.LastSuggestedName(), "field-42.png");
    EXPECT_EQ(t.window.LastOfferedTypes(),
              (std::vector<std::string>{"PNG picture (*.png)", "BMP picture (*.bmp)"}));
    const CLoadedImage saved = ReadBack(path);
    ASSERT_EQ(saved.width, 7);
    ASSERT_EQ(saved.height, 5);
    for (int j = 0; j < 5; ++j) {
      for (int i = 0; i < 7; ++i) EXPECT_EQ(saved.Pixel(i, j), t.Cell(i, j)) << i << "," << j;
    }
    // The name suggested, taken as it is, is written by the platform's PNG encoder.
    t.window.AnswerSaveFile(folder.File("field-42.png"));
    command(*t.dlg);
    EXPECT_EQ(Bytes(folder.File("field-42.png")), PngRgb8(t.LiveCells()));
    EXPECT_TRUE(t.window.MessageTexts().empty());
  }
}

// A picture the encoder cannot make is a save that failed, told in the save's words, and no file
// is written or replaced.
TEST(ImageSave, AnEncoderRefusalIsToldAsAFailedSaveAndWritesNothing) {
  CTempFolder folder;
  const std::string path = folder.File("field.png");
  std::ofstream(path, std::ios::binary) << "old";
  PngSavingWindow t(CSize{4, 3});
  t.codec.encoder = nullptr;
  t.codec.encodeRefusal = "the encoder is out of memory";
  t.window.AnswerSaveFile(path);
  t.dlg->OnSysCommand(IDM_SAVE_IMAGE, 0);
  EXPECT_EQ(t.window.MessageTexts(),
            std::vector<std::string>{"The file \"" + path +
                                     "\" could not be saved:\nthe encoder is out of memory"});
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"field.png"});
  EXPECT_EQ(Contents(path), "old");
}

// The dialog's answer as a dialog without a default suffix would give it: the name as typed.
// Only a name of a type Mottle writes, or one extended to such a name that nothing has, is
// written; a refusal writes nothing and leaves what was there.
TEST(ImageSave, TheNameAnsweredIsSavedUnderItsTypesExtensionOrRefused) {
  const std::string jpgRefusal =
      "Mottle saves only as PNG picture (*.png) or BMP picture (*.bmp); \"field.jpg\" has "
      "another extension.";
  const std::string takenRefusal =
      "\"field.png\" already exists. Mottle did not replace it, as the name was chosen without "
      "its extension; save again and choose \"field.png\" to replace it.";
  const struct {
    const char* answer;
    const char* existing;  // a file there before, holding "old"
    std::vector<std::string> names;
    const char* saved;  // the name that holds the picture, or null
    const std::string* message;
  } cases[] = {
      {"field", nullptr, {"field.png"}, "field.png", nullptr},
      {"FIELD.BMP", nullptr, {"FIELD.BMP"}, "FIELD.BMP", nullptr},
      {"field.bmp", "field.bmp", {"field.bmp"}, "field.bmp", nullptr},
      {"Field.PNG", "Field.PNG", {"Field.PNG"}, "Field.PNG", nullptr},
      {"field.jpg", nullptr, {}, nullptr, &jpgRefusal},
      {"field", "field.png", {"field.png"}, nullptr, &takenRefusal},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    CTempFolder folder;
    if (c.existing != nullptr) std::ofstream(folder.File(c.existing), std::ios::binary) << "old";
    PngSavingWindow t(CSize{3, 2});
    FillRandom(t.dlg->m_cells, 5);
    t.window.AnswerSaveFile(folder.File(c.answer));
    t.dlg->OnCommand(ID_FILE_SAVE);
    EXPECT_EQ(folder.Names(), c.names);
    const std::string saved = c.saved != nullptr ? c.saved : "";
    if (saved.ends_with(".png") || saved.ends_with(".PNG")) {
      EXPECT_EQ(Bytes(folder.File(c.saved)), PngRgb8(t.LiveCells()));
    } else if (!saved.empty()) {
      const CLoadedImage read = ReadBack(folder.File(saved));
      EXPECT_EQ(read.width, 3);
      EXPECT_EQ(read.pixels, (std::vector<COLORREF>{t.Cell(0, 0), t.Cell(1, 0), t.Cell(2, 0),
                                                    t.Cell(0, 1), t.Cell(1, 1), t.Cell(2, 1)}));
    }
    if (c.existing != nullptr && c.saved == nullptr) {
      EXPECT_EQ(Contents(folder.File(c.existing)), "old");
    }
    EXPECT_EQ(t.window.MessageTexts(), c.message != nullptr ? std::vector<std::string>{*c.message}
                                                            : std::vector<std::string>{});
  }
}

TEST(ImageSave, TheCommandsAroundItAndACancelSaveNothing) {
  CTempFolder folder;
  TestWindow t(CSize{4, 4});
  t.window.AnswerSaveFile(std::nullopt);
  t.dlg->OnSysCommand(IDM_SAVE_IMAGE, 0);
  t.window.AnswerSaveFile(folder.File("never.bmp"));
  // 0x0020 keeps the system's default handling, as every id outside the two entries' does.
  for (const UINT id : {0x0020u, 0x0040u}) t.dlg->OnSysCommand(id, 0);
  EXPECT_FALSE(std::filesystem::exists(folder.File("never.bmp")));
  EXPECT_TRUE(t.window.MessageTexts().empty());
}

TEST(ImageSave, AFileThatCannotBeWrittenIsNamedWithTheReason) {
  CTempFolder folder;
  TestWindow t(CSize{4, 4});
  const std::string path = folder.File("missing/field.bmp");
  t.window.AnswerSaveFile(path);
  t.dlg->OnSysCommand(IDM_SAVE_IMAGE, 0);
  const std::vector<std::string> texts = t.window.MessageTexts();
  ASSERT_EQ(texts.size(), 1u);
  const std::string start = "The file \"" + path + "\" could not be saved:\n";
  EXPECT_EQ(texts[0].substr(0, start.size()), start) << texts[0];
  EXPECT_GT(texts[0].size(), start.size()) << "no reason given";
}

}  // namespace
