// Save image on the layer's real window: from the window menu and from Ctrl+S, through the
// system's save dialog with the generation's name offered; the file, loaded back into a window of
// the same live size, gives exactly the same cells; saving over a file asks first; a name gets
// the extension of the type the dialog lists, or is refused; and a save while Auto runs holds
// one whole generation. A PNG save needs the layer's PNG encoder.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "core/cell_grid.h"
#include "picture/bmp_decoder.h"
#include "tests/support/naive_step.h"
#include "tests/window/field_cells.h"
#include "tests/window/temp_folder.h"
#include "tests/window/window_driver.h"

namespace {

// The file's picture, read apart from the window's platform, which the window is using.
std::vector<COLORREF> SavedCells(IWindowDriver& d, const std::string& path) {
  std::ifstream in(std::filesystem::path(path), std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  const CImageLoadResult saved = DecodeBmp(bytes, GRID_CELLS);
  EXPECT_TRUE(saved.ok) << saved.error;
  EXPECT_EQ(saved.image.width, d.Dlg().m_width);
  EXPECT_EQ(saved.image.height, d.Dlg().m_height);
  return saved.image.pixels;
}

std::string Suggested(std::int64_t generation) {
  std::string name = "field-";
  return name.append(std::to_string(generation)).append(".png");
}

// Whether the layer's codec writes PNG files at all, so that a test of them fails at once,
// rather than waiting on a message box, where it does not.
bool LayerWritesPng() {
  const CLoadedImage dot{1, 1, {RGB(1, 2, 3)}};
  return std::holds_alternative<std::vector<std::uint8_t>>(
      GetPlatform()->PictureCodec().EncodePng(dot));
}

TEST(SaveImage, SavesTheFieldThatLoadsBackCellForCellAndAsksBeforeReplacingIt) {
  CTempFolder folder;
  const std::string path = folder.File("saved.bmp");
  auto d = MakeWindowDriver();
  d->Run([&] {
    Scatter(*d, 7);
    d->Click(IDC_STEP);
    ASSERT_TRUE(d->WaitIdle());
    const std::vector<COLORREF> live = LiveCells(*d);
    const auto seen = d->SaveFileInDialog([&] { d->ChooseWindowMenuEntry("Save image..."); }, path);
    ASSERT_TRUE(seen.has_value()) << "Save image showed no save dialog";
    EXPECT_EQ(seen->suggestedName, Suggested(d->Generation()));
    EXPECT_TRUE(seen->ownedByMain);
    EXPECT_TRUE(seen->taken);
    EXPECT_FALSE(seen->askedToReplace) << "asked to replace a file that did not exist";
    EXPECT_EQ(SavedCells(*d, path), live);

    // Loaded back over another field, the saved file gives the same cells.
    Scatter(*d, 8);
    ASSERT_TRUE(d->ChooseFileInDialog([&] { d->Click(IDC_LOAD_IMAGE); }, path).has_value());
    EXPECT_EQ(LiveCells(*d), live);

    // Ctrl+S over the same file asks first, then replaces it.
    d->Click(IDC_STEP);
    ASSERT_TRUE(d->WaitIdle());
    const std::vector<COLORREF> next = LiveCells(*d);
    const auto again = d->SaveFileInDialog([&] { d->PressKey(LetterKey('S'), CTRL); }, path);
    ASSERT_TRUE(again.has_value()) << "Ctrl+S showed no save dialog";
    EXPECT_EQ(again->suggestedName, Suggested(d->Generation()));
    EXPECT_TRUE(again->askedToReplace);
    EXPECT_EQ(SavedCells(*d, path), next);

    // Cancelled, it writes nothing.
    const auto cancelled =
        d->SaveFileInDialog([&] { d->ChooseWindowMenuEntry("Save image..."); }, std::nullopt);
    EXPECT_TRUE(cancelled.has_value());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
    EXPECT_TRUE(d->Shown());
  });
}

// The dialog lists the types it writes, PNG first, and refuses a name of another extension with
// the types named, writing nothing.
TEST(SaveImage, TheDialogListsPngThenBmpAndAnotherExtensionIsRefused) {
  CTempFolder folder;
  auto d = MakeWindowDriver();
  d->Run([&] {
    const auto save = [&] { d->PressKey(LetterKey('S'), CTRL); };
    const auto box = d->AnswerNextMessageBox([&] {
      const auto jpg = d->SaveFileInDialog(save, folder.File("field.jpg"));
      ASSERT_TRUE(jpg.has_value() && jpg->taken) << "Ctrl+S showed no save dialog";
      EXPECT_EQ(jpg->types,
                (std::vector<std::string>{"PNG picture (*.png)", "BMP picture (*.bmp)"}));
    });
    ASSERT_TRUE(box.has_value()) << "a .jpg name was taken without a word";
    EXPECT_EQ(box->text,
              "Mottle saves only as PNG picture (*.png) or BMP picture (*.bmp); \"field.jpg\" has "
              "another extension.");
    EXPECT_EQ(box->icon, "warning");
    EXPECT_TRUE(folder.Names().empty());
  });
}

// A name typed without an extension gets the first type's, PNG, asking about the name so made
// before it replaces that file; the PNG file, written by the layer's encoder, loads back through
// the layer's own reading cell for cell.
TEST(SaveImage, ANameWithoutAnExtensionIsSavedAsAPngThatLoadsBackCellForCell) {
  CTempFolder folder;
  auto d = MakeWindowDriver();
  d->Run([&] {
    ASSERT_TRUE(LayerWritesPng()) << "the layer's codec writes no PNG file";
    Scatter(*d, 10);
    const auto save = [&] { d->PressKey(LetterKey('S'), CTRL); };
    const auto first = d->SaveFileInDialog(save, folder.File("field"));
    ASSERT_TRUE(first.has_value()) << "Ctrl+S showed no save dialog";
    EXPECT_TRUE(first->taken);
    EXPECT_FALSE(first->askedToReplace);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"field.png"});

    Scatter(*d, 11);
    const std::vector<COLORREF> live = LiveCells(*d);
    const auto again = d->SaveFileInDialog(save, folder.File("field"));
    ASSERT_TRUE(again.has_value());
    EXPECT_TRUE(again->askedToReplace) << "replaced field.png without asking";
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"field.png"});

    Scatter(*d, 12);
    ASSERT_TRUE(d->ChooseFileInDialog([&] { d->Click(IDC_LOAD_IMAGE); }, folder.File("field.png"))
                    .has_value());
    EXPECT_EQ(LiveCells(*d), live);
  });
}

// The generation the name gives is the one the file holds: the start field stepped that often
// by the rule, with no column of the next generation in it.
TEST(SaveImage, WhileAutoRunsSavesOneWholeGeneration) {
  CTempFolder folder;
  const std::string path = folder.File("auto.bmp");
  auto d = MakeWindowDriver();
  d->Run([&] {
    Scatter(*d, 9);
    CAutomatonDlg& dlg = d->Dlg();
    std::vector<COLORREF> cur = Plane(*d), next(GRID_CELLS);
    const std::int64_t start = d->Generation();
    d->Click(IDC_AUTO);
    ASSERT_TRUE(WaitUntil([&] { return d->Generation() >= start + 2; }));
    const auto seen = d->SaveFileInDialog([&] { d->PressKey(LetterKey('S'), CTRL); }, path);
    ASSERT_TRUE(seen.has_value()) << "Ctrl+S showed no save dialog during Auto";
    d->Click(IDC_AUTO);
    ASSERT_TRUE(d->WaitIdle());
    const std::string name = seen->suggestedName;
    ASSERT_EQ(name.rfind("field-", 0), 0u) << name;
    const std::int64_t saved = std::stoll(name.substr(6));
    ASSERT_GE(saved, start + 2);
    for (std::int64_t g = start; g < saved; ++g) {
      NaiveParityStep(cur.data(), next.data(), dlg.m_width, dlg.m_height);
      cur.swap(next);
    }
    EXPECT_TRUE(SavedCells(*d, path) == LiveRows(*d, cur))
        << "the file is not generation " << saved;
  });
}

}  // namespace
