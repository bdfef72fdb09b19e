// What only the Qt layer's clipboard has: files copied in GNOME's own type (its first line
// says copy or cut, the others are the files' addresses) paste as copied files do, and a
// picture that a Qt program holds only as an image pastes as that picture.
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <variant>
#include <vector>

#include "core/cell_grid.h"
#include "tests/support/bmp_writer.h"
#include "tests/window/temp_folder.h"
#include "tests/window/window_driver.h"

namespace {

// 3 x 2, every pixel its own colour.
const BmpPicture PICTURE{3,
                         2,
                         {RGB(200, 0, 1), RGB(0, 200, 2), RGB(3, 0, 200), RGB(90, 91, 92),
                          RGB(10, 20, 30), RGB(250, 128, 7)}};

std::vector<COLORREF> Middle(IWindowDriver& d) {
  CAutomatonDlg& dlg = d.Dlg();
  const int x0 = (dlg.m_width - PICTURE.width) / 2, y0 = (dlg.m_height - PICTURE.height) / 2;
  std::scoped_lock lock(dlg.m_fieldLock);
  std::vector<COLORREF> cells;
  for (int j = 0; j < PICTURE.height; ++j) {
    for (int i = 0; i < PICTURE.width; ++i) cells.push_back(dlg.m_cells[CellIndex(x0 + i, y0 + j)]);
  }
  return cells;
}

TEST(QtClipboard, FilesCopiedInGnomesOwnTypePasteAsCopiedFiles) {
  CTempFolder folder;
  const std::string path = folder.File("gnome copied.bmp");
  ASSERT_TRUE(SaveBmpFile(path, BmpBytes(PICTURE, 24, BmpRowOrder::BottomUp)));
  auto d = MakeWindowDriver();
  d->Run([&] {
    auto* data = new QMimeData;
    data->setData(QStringLiteral("x-special/gnome-copied-files"),
                  "copy\n" + QUrl::fromLocalFile(QString::fromStdString(path)).toEncoded());
    QGuiApplication::clipboard()->setMimeData(data);
    EXPECT_FALSE(
        d->AnswerNextMessageBox([&] { d->ChooseWindowMenuEntry("Paste picture\tCtrl+V"); }));
    EXPECT_EQ(Middle(*d), PICTURE.pixels);
  });
}

// Qt writes such an image as PNG for the paste, so the case needs the platform to read PNG.
TEST(QtClipboard, APictureHeldOnlyAsAnImagePastesAsThatPicture) {
  auto d = MakeWindowDriver();
  d->Run([&] {
    QImage image(PICTURE.width, PICTURE.height, QImage::Format_RGB32);
    for (int j = 0; j < PICTURE.height; ++j) {
      for (int i = 0; i < PICTURE.width; ++i) {
        const COLORREF c = PICTURE.At(i, j);
        image.setPixel(i, j, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
      }
    }
    const auto png = GetPlatform()->PictureCodec().EncodePng(
        CLoadedImage{PICTURE.width, PICTURE.height, PICTURE.pixels});
    if (const auto* refusal = std::get_if<std::string>(&png)) {
      GTEST_SKIP() << "the platform has no PNG codec: " << *refusal;
    }
    QGuiApplication::clipboard()->setImage(image);
    const auto box =
        d->AnswerNextMessageBox([&] { d->ChooseWindowMenuEntry("Paste picture\tCtrl+V"); });
    EXPECT_FALSE(box.has_value()) << box->text;
    EXPECT_EQ(Middle(*d), PICTURE.pixels);
  });
}

}  // namespace
