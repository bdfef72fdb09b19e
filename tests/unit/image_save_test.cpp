// Save image on the recording platform: the window menu's entries, which commands save, the name
// offered, the file written (the live cells only, one pixel each, read back by the program's own
// decoder) and the message that names the file when it cannot be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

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
      (std::vector<std::string>{"", "Save image...", "Go to generation...", "&About Mottle..."}));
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
    const CLoadedImage saved = ReadBack(path);
    ASSERT_EQ(saved.width, 7);
    ASSERT_EQ(saved.height, 5);
    for (int j = 0; j < 5; ++j) {
      for (int i = 0; i < 7; ++i) EXPECT_EQ(saved.Pixel(i, j), t.Cell(i, j)) << i << "," << j;
    }
    EXPECT_TRUE(t.window.MessageTexts().empty());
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
