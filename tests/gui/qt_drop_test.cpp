// Drops that only the Qt layer is given: a file whose name is bytes that are no UTF-8, as Linux
// allows, is read by those bytes, and a file address of another host is refused as an address,
// not read as a path of this computer.
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "core/cell_grid.h"
#include "editing/dropped_items.h"
#include "tests/support/bmp_writer.h"
#include "tests/window/window_driver.h"

namespace {

TEST(QtDrops, ANameInBytesThatAreNoUtf8IsReadByThoseBytes) {
  QTemporaryDir dir;
  const BmpPicture dot{1, 1, {RGB(10, 20, 30)}};
  const std::string path = dir.path().toStdString() + "/f\xE9ld.bmp";
  ASSERT_TRUE(SaveBmpFile(path, BmpBytes(dot, 24)));
  auto d = MakeWindowDriver();
  d->Run([&] {
    CAutomatonDlg& dlg = d->Dlg();
    const CPoint middle{(dlg.m_picture.left + dlg.m_picture.right) / 2,
                        (dlg.m_picture.top + dlg.m_picture.bottom) / 2};
    const int boxes = d->AnswerMessageBoxesDuring([&] { d->DropItems({{true, path}}, middle); });
    EXPECT_EQ(boxes, 0);
    EXPECT_EQ(dlg.m_cells[CellIndex((dlg.m_width - 1) / 2, (dlg.m_height - 1) / 2)],
              RGB(10, 20, 30));
  });
}

TEST(QtDrops, AFileAddressOfAnotherHostIsRefusedAsAnAddress) {
  for (const std::string address : {"file://elsewhere/tmp/a.bmp", "smb://elsewhere/share/a.bmp"}) {
    auto d = MakeWindowDriver();
    d->Run([&] {
      const std::vector<COLORREF> before(d->Dlg().m_cells, d->Dlg().m_cells + GRID_CELLS);
      const CRect picture = d->Dlg().m_picture;
      const auto box = d->AnswerNextMessageBox([&] {
        d->DropItems({{false, address}}, CPoint{picture.left + 5, picture.top + 5});
      });
      ASSERT_TRUE(box.has_value()) << address << ": the user was not told";
      EXPECT_EQ(box->text, RemoteItemMessage(address));
      EXPECT_EQ(std::vector<COLORREF>(d->Dlg().m_cells, d->Dlg().m_cells + GRID_CELLS), before);
    });
  }
}

}  // namespace
