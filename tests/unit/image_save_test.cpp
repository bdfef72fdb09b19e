// Save image on the recording platform: the window menu's entries, which commands save, the name
// offered, the file written (the live cells only, one pixel each, read back by the program's own
// decoder), the extension the name gets or its refusal, and the message that names the file when
// it cannot be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "picture/bmp_decoder.h"
#include "tests/support/test_window.h"
#include "tests/window/temp_folder.h"

namespace {

CLoadedImage ReadBack(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  const CImageLoadResult result = DecodeBmp(bytes, GRID_CELLS);
  EXPECT_TRUE(result.ok) << result.error;
  return result.image;
}

TEST(ImageSave, TheWindowMenuOffersItBetweenTheSeparatorAndTheAboutEntry) {
  TestWindow t;
  EXPECT_EQ(
      t.window.SystemMenu(),
      (std::vector<std::string>{"", "Save image...", "Go to generation...", "Paste picture\tCtrl+V",
                                "Copy picture\tCtrl+C", "&About Mottle..."}));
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
    TestWindow t(CSize{7, 5});
    FillRandom(t.dlg->m_cells, 11);
    t.dlg->m_generation = 42;
    const std::string path = folder.File("saved.bmp");
    t.window.AnswerSaveFile(path);
    command(*t.dlg);
    EXPECT_EQ(t.window.LastSuggestedName(), "field-42.bmp");
    EXPECT_EQ(t.window.LastOfferedTypes(), std::vector<std::string>{"BMP picture (*.bmp)"});
    const CLoadedImage saved = ReadBack(path);
    ASSERT_EQ(saved.width, 7);
    ASSERT_EQ(saved.height, 5);
    for (int j = 0; j < 5; ++j) {
      for (int i = 0; i < 7; ++i) EXPECT_EQ(saved.Pixel(i, j), t.Cell(i, j)) << i << "," << j;
    }
    EXPECT_TRUE(t.window.MessageTexts().empty());
  }
}

// What the file holds.
std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string{std::istreambuf_iterator<char>(in), {}};
}

// The dialog's answer as a dialog without a default suffix would give it: the name as typed.
// Only a name of a type Mottle writes, or one extended to such a name that nothing has, is
// written; a refusal writes nothing and leaves what was there.
TEST(ImageSave, TheNameAnsweredIsSavedUnderItsTypesExtensionOrRefused) {
  const std::string jpgRefusal =
      "Mottle saves only as BMP picture (*.bmp); \"field.jpg\" has another extension.";
  const std::string takenRefusal =
      "\"field.bmp\" already exists. Mottle did not replace it, as the name was chosen without "
      "its extension; save again and choose \"field.bmp\" to replace it.";
  const struct {
    const char* answer;
    const char* existing;  // a file there before, holding "old"
    std::vector<std::string> names;
    const char* saved;  // the name that holds the picture, or null
    const std::string* message;
  } cases[] = {
      {"field", nullptr, {"field.bmp"}, "field.bmp", nullptr},
      {"FIELD.BMP", nullptr, {"FIELD.BMP"}, "FIELD.BMP", nullptr},
      {"field.bmp", "field.bmp", {"field.bmp"}, "field.bmp", nullptr},
      {"field.jpg", nullptr, {}, nullptr, &jpgRefusal},
      {"field", "field.bmp", {"field.bmp"}, nullptr, &takenRefusal},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    CTempFolder folder;
    if (c.existing != nullptr) std::ofstream(folder.File(c.existing), std::ios::binary) << "old";
    TestWindow t(CSize{3, 2});
    FillRandom(t.dlg->m_cells, 5);
    t.window.AnswerSaveFile(folder.File(c.answer));
    t.dlg->OnCommand(ID_FILE_SAVE);
    EXPECT_EQ(folder.Names(), c.names);
    if (c.saved != nullptr) {
      const CLoadedImage saved = ReadBack(folder.File(c.saved));
      EXPECT_EQ(saved.width, 3);
      EXPECT_EQ(saved.pixels, (std::vector<COLORREF>{t.Cell(0, 0), t.Cell(1, 0), t.Cell(2, 0),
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
