// The "+" and "-" buttons: one step between 1 and 40, a press at a limit ignored without a
// trace, the read-out in the form "x%d", and the origin clamped after a zoom out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_window.h"

namespace {

std::string ReadOut(int zoom) {
  return Tagged("x", zoom);
}

TEST(Zoom, FortyPressesOfPlusRedrawThirtyNineTimesAndStopAtForty) {
  TestWindow t;
  EXPECT_EQ(t.window.Text(IDC_ZOOM), "x1");
  t.window.ClearRecords();
  for (int n = 0; n < 40; ++n) t.window.Click(IDC_ZOOM_IN);

  EXPECT_EQ(t.dlg->m_zoom, 40);
  EXPECT_EQ(t.window.InvalidateCount(), 39);
  std::vector<std::string> readOuts;
  for (const RecordedEvent& e : t.window.Events()) {
    if (e.kind == RecordedEvent::Kind::Text && e.id == IDC_ZOOM) readOuts.push_back(e.text);
  }
  ASSERT_EQ(readOuts.size(), 39u);
  for (int zoom = 2; zoom <= 40; ++zoom) EXPECT_EQ(readOuts[zoom - 2], ReadOut(zoom));
  EXPECT_EQ(t.window.Text(IDC_ZOOM), "x40");
}

TEST(Zoom, APressAtALimitChangesNothing) {
  struct Case {
    int zoom;
    int button;
  };
  for (const Case c : {Case{40, IDC_ZOOM_IN}, Case{1, IDC_ZOOM_OUT}}) {
    TestWindow t;
    // Reach the limit through the buttons, so that the read-out shows it.
    while (t.dlg->m_zoom != c.zoom) t.window.Click(IDC_ZOOM_IN);
    const std::string readOut = t.window.Text(IDC_ZOOM);
    const int viewX = t.dlg->m_viewX;
    t.window.ClearRecords();

    t.window.Click(c.button);

    EXPECT_EQ(t.dlg->m_zoom, c.zoom);
    EXPECT_TRUE(t.window.Events().empty()) << "zoom " << c.zoom;
    EXPECT_TRUE(t.window.ProgressPositions().empty()) << "zoom " << c.zoom;
    EXPECT_EQ(t.window.Text(IDC_ZOOM), readOut);
    EXPECT_EQ(t.dlg->m_viewX, viewX);
  }
}

TEST(Zoom, ZoomingKeepsTheOriginUnlessTheClampMovesIt) {
  struct Case {
    int zoom, button, x, y;
    int expectedZoom, expectedX, expectedY;
  };
  const Case cases[] = {
      // At zoom 1 every cell is visible, so the origin goes back to (0, 0).
      {2, IDC_ZOOM_OUT, 100, 50, 1, 0, 0},
      {3, IDC_ZOOM_OUT, 100, 50, 2, 100, 50},
      // Zoom 5 shows 75 x 60 cells: the origin may be at most (297, 237).
      {6, IDC_ZOOM_OUT, 310, 247, 5, 297, 237},
      {6, IDC_ZOOM_OUT, 310, 20, 5, 297, 20},
      {1, IDC_ZOOM_IN, 0, 0, 2, 0, 0},
      {2, IDC_ZOOM_IN, 186, 148, 3, 186, 148},
      {39, IDC_ZOOM_IN, 362, 289, 40, 362, 289},
  };
  for (const Case& c : cases) {
    TestWindow t;
    t.SetZoom(c.zoom);
    t.dlg->m_viewX = c.x;
    t.dlg->m_viewY = c.y;
    t.window.ClearRecords();

    t.window.Click(c.button);

    SCOPED_TRACE("zoom " + std::to_string(c.zoom) + " origin " + std::to_string(c.x) + "," +
                 std::to_string(c.y));
    EXPECT_EQ(t.dlg->m_zoom, c.expectedZoom);
    EXPECT_EQ(t.dlg->m_viewX, c.expectedX);
    EXPECT_EQ(t.dlg->m_viewY, c.expectedY);
    EXPECT_EQ(t.window.Text(IDC_ZOOM), ReadOut(c.expectedZoom));
    EXPECT_EQ(t.window.InvalidateCount(), 1);
    ASSERT_FALSE(t.window.ProgressPositions().empty());
    EXPECT_EQ(t.window.ProgressPositions().front(), 2 * 372);
    EXPECT_EQ(t.window.ProgressPositions().back(), 0);
  }
}

TEST(Zoom, TheRedrawShowsTheCellsFromTheKeptOrigin) {
  TestWindow t;
  FillRandom(t.dlg->m_cells, 3);
  t.window.Click(IDC_ZOOM_IN);
  // Zoom 2 from (0, 0): cells (0, 0) to (185, 148) fill the picture.
  for (int y = 0; y < 297; ++y) {
    for (int x = 0; x < 372; ++x) ASSERT_EQ(t.Pixel(x, y), t.Cell(x / 2, y / 2)) << x << "," << y;
  }
}

}  // namespace
