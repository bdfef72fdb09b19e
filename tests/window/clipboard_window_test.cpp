// Paste picture and Copy picture on the layer's real window with the system's clipboard, set
// and read by the test as another program would: a picture and a copied picture file paste cell
// for cell into the middle of the field, from the window menu and from Ctrl+V; a copy read back
// equals the field; text, an empty clipboard and a picture over the file limit are refused and
// change nothing; during a job
// Paste is greyed and its key dropped, while Copy takes one whole generation; and in a pen
// field Ctrl+C, Ctrl+X and Ctrl+V cut, copy and paste the field's own text.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "core/cell_grid.h"
#include "picture/picture_limits.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/naive_step.h"
#include "tests/window/clipboard_driver.h"
#include "tests/window/field_cells.h"
#include "tests/window/temp_folder.h"
#include "tests/window/window_driver.h"

namespace {

constexpr const char* PASTE = "Paste picture\tCtrl+V";
constexpr const char* COPY = "Copy picture\tCtrl+C";

// 7 x 4, no row equal to its mirror, so that a flipped or shifted picture shows.
BmpPicture TestPicture() {
  BmpPicture p{7, 4, {}};
  for (int j = 0; j < p.height; ++j) {
    for (int i = 0; i < p.width; ++i) {
      p.pixels.push_back(RGB(static_cast<std::uint8_t>(36 * i + 1),
                             static_cast<std::uint8_t>(60 * j + 2),
                             static_cast<std::uint8_t>(200 + i - j)));
    }
  }
  return p;
}

// The live cells once the picture has been placed in the middle of these.
std::vector<COLORREF> WithPicture(IWindowDriver& d, std::vector<COLORREF> cells,
                                  const BmpPicture& p) {
  const int width = d.Dlg().m_width;
  const int x0 = (width - p.width) / 2, y0 = (d.Dlg().m_height - p.height) / 2;
  for (int j = 0; j < p.height; ++j) {
    for (int i = 0; i < p.width; ++i) {
      cells[static_cast<std::size_t>(y0 + j) * width + x0 + i] = p.At(i, j);
    }
  }
  return cells;
}

std::vector<std::uint8_t> Bmp(const BmpPicture& p) {
  return BmpBytes(p, 24, BmpRowOrder::BottomUp);
}

// Pastes the way given, answering any message box; returns its text, empty for none.
std::string Pasted(IWindowDriver& d, bool byKey) {
  const auto box = d.AnswerNextMessageBox([&] {
    if (byKey) {
      d.PressKey(LetterKey('V'), CTRL);
    } else {
      d.ChooseWindowMenuEntry(PASTE);
    }
  });
  return box ? box->text : std::string();
}

TEST(Clipboard, APictureAndACopiedPictureFilePasteCellForCellFromTheMenuAndCtrlV) {
  CTempFolder folder;
  const BmpPicture picture = TestPicture();
  const std::string file = folder.File("copied.bmp");
  ASSERT_TRUE(SaveBmpFile(file, Bmp(picture)));
  auto d = MakeWindowDriver();
  d->Run([&] {
    for (const bool byKey : {false, true}) {
      SCOPED_TRACE(byKey ? "Ctrl+V" : "the window menu");
      d->Focus(IDC_STEP);
      Scatter(*d, byKey ? 1 : 2);
      std::vector<COLORREF> before = LiveCells(*d);
      OfferPictureOnClipboard(OfferedPicture::Bmp, Bmp(picture));
      EXPECT_EQ(Pasted(*d, byKey), "");
      EXPECT_EQ(LiveCells(*d), WithPicture(*d, before, picture));

      Scatter(*d, byKey ? 3 : 4);
      before = LiveCells(*d);
      OfferFilesOnClipboard({file});
      EXPECT_EQ(Pasted(*d, byKey), "");
      EXPECT_EQ(LiveCells(*d), WithPicture(*d, before, picture));
    }
  });
}

// The PNG bytes are made by the platform's own encoder; a platform without one has no case.
TEST(Clipboard, APngPicturePastesCellForCell) {
  const BmpPicture picture = TestPicture();
  auto d = MakeWindowDriver();
  d->Run([&] {
    const auto png = GetPlatform()->PictureCodec().EncodePng(
        CLoadedImage{picture.width, picture.height, picture.pixels});
    if (const auto* refusal = std::get_if<std::string>(&png)) {
      GTEST_SKIP() << "the platform writes no PNG: " << *refusal;
    }
    Scatter(*d, 5);
    const std::vector<COLORREF> before = LiveCells(*d);
    OfferPictureOnClipboard(OfferedPicture::Png, std::get<std::vector<std::uint8_t>>(png));
    EXPECT_EQ(Pasted(*d, true), "");
    EXPECT_EQ(LiveCells(*d), WithPicture(*d, before, picture));
  });
}

TEST(Clipboard, ACopyReadBackEqualsTheFieldFromTheMenuAndCtrlC) {
  auto d = MakeWindowDriver();
  d->Run([&] {
    for (const bool byKey : {false, true}) {
      SCOPED_TRACE(byKey ? "Ctrl+C" : "the window menu");
      Scatter(*d, byKey ? 6 : 7);
      EmptyTheClipboard();
      d->Focus(IDC_STEP);
      if (byKey) {
        d->PressKey(LetterKey('C'), CTRL);
      } else {
        d->ChooseWindowMenuEntry(COPY);
      }
      const std::optional<CLoadedImage> copied = ClipboardBitmap();
      ASSERT_TRUE(copied.has_value()) << "the clipboard holds no picture";
      EXPECT_EQ(copied->width, d->Dlg().m_width);
      EXPECT_EQ(copied->height, d->Dlg().m_height);
      EXPECT_TRUE(copied->pixels == LiveCells(*d)) << "the copy is not the field";
    }
  });
}

// A picture larger than a picture file may be is refused by its size, as such a file is.
TEST(Clipboard, TextAnEmptyClipboardAndAHugePictureAreRefusedAndNoCellChanges) {
  auto d = MakeWindowDriver();
  d->Run([&] {
    Scatter(*d, 8);
    const std::vector<COLORREF> before = LiveCells(*d);
    d->Focus(IDC_STEP);
    OfferTextOnClipboard("a picture, says the text");
    EXPECT_EQ(Pasted(*d, true),
              "The clipboard holds text, which is neither a picture nor a picture file.");
    EmptyTheClipboard();
    EXPECT_EQ(Pasted(*d, false),
              "The clipboard holds nothing to paste: copy a picture or a picture file first.");
    OfferPictureOnClipboard(OfferedPicture::Png,
                            std::vector<std::uint8_t>(MAX_PICTURE_FILE_BYTES + 1, 0));
    EXPECT_EQ(Pasted(*d, true),
              "The picture on the clipboard could not be read:\n" + PictureFileTooLargeReason());
    EXPECT_EQ(LiveCells(*d), before);
  });
}

// The copy holds one generation of the run whole: the start field stepped by the rule some
// number of times, with nothing of another generation in it.
TEST(Clipboard, DuringAutoPasteIsGreyedAndItsKeyDroppedWhileCopyTakesOneWholeGeneration) {
  auto d = MakeWindowDriver();
  d->Run([&] {
    Scatter(*d, 9);
    CAutomatonDlg& dlg = d->Dlg();
    std::vector<COLORREF> cur = Plane(*d), next(GRID_CELLS);
    const std::int64_t start = d->Generation();
    EmptyTheClipboard();
    d->Click(IDC_AUTO);
    ASSERT_TRUE(WaitUntil([&] { return d->Generation() >= start + 2; }));
    EXPECT_EQ(d->WindowMenuEntryEnabled(PASTE), std::optional<bool>(false));
    EXPECT_EQ(d->WindowMenuEntryEnabled(COPY), std::optional<bool>(true));
    OfferTextOnClipboard("refused, were it pasted");
    EXPECT_EQ(d->AnswerMessageBoxesDuring([&] { d->PressKey(LetterKey('V'), CTRL); }), 0)
        << "Ctrl+V pasted during Auto";
    d->PressKey(LetterKey('C'), CTRL);
    const std::optional<CLoadedImage> copied = ClipboardBitmap();
    d->Click(IDC_AUTO);
    ASSERT_TRUE(d->WaitIdle());
    EXPECT_EQ(d->WindowMenuEntryEnabled(PASTE), std::optional<bool>(true));
    ASSERT_TRUE(copied.has_value()) << "Ctrl+C copied nothing during Auto";

    bool found = false;
    for (std::int64_t g = start; g <= d->Generation() && !found; ++g) {
      found = LiveRows(*d, cur) == copied->pixels;
      NaiveParityStep(cur.data(), next.data(), dlg.m_width, dlg.m_height);
      cur.swap(next);
    }
    EXPECT_TRUE(found) << "the copy is no generation of the run";
  });
}

// The picture on the clipboard would change the field if the window pasted it.
TEST(Clipboard, InAPenFieldTheKeysCutCopyAndPasteItsOwnText) {
  auto d = MakeWindowDriver();
  d->Run([&] {
    Scatter(*d, 10);
    const std::vector<COLORREF> before = LiveCells(*d);
    d->Type(IDC_PEN_R, "123");
    d->Focus(IDC_STEP);
    d->Focus(IDC_PEN_R);
    ASSERT_EQ(d->Control(IDC_PEN_R).selected, "123");
    EmptyTheClipboard();
    const int boxes = d->AnswerMessageBoxesDuring([&] {
      d->PressKey(LetterKey('C'), CTRL);
      EXPECT_EQ(ClipboardText(), "123");
      EXPECT_FALSE(ClipboardBitmap().has_value()) << "Ctrl+C in the field copied the field";
      d->PressKey(LetterKey('X'), CTRL);
      EXPECT_EQ(d->Text(IDC_PEN_R), "");
      EXPECT_EQ(ClipboardText(), "123");
      OfferTextOnClipboard("45");
      d->PressKey(LetterKey('V'), CTRL);
      EXPECT_EQ(d->Text(IDC_PEN_R), "45");
    });
    EXPECT_EQ(boxes, 0);
    OfferPictureOnClipboard(OfferedPicture::Bmp, Bmp(TestPicture()));
    d->PressKey(LetterKey('V'), CTRL);
    EXPECT_EQ(d->Text(IDC_PEN_R), "45") << "a picture is no text for the field";
    EXPECT_EQ(LiveCells(*d), before);
  });
}

}  // namespace
