// The pointer over the picture area: the cell read-out and its edges, painting one cell per
// report (plane and back buffer), and the pan on right release with its signed arithmetic
// and clamp.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/win_app.h"
#include "tests/support/test_app.h"
#include "tests/support/test_window.h"

namespace {

constexpr COLORREF MAGENTA = 0xFF00FFu;
constexpr COLORREF SENTINEL = 0x123456u;
constexpr int LEFT = 13;  // the picture area's top-left pixel is (13, 13)
constexpr int TOP = 13;

// A move reports the buttons held as it happens; a press holds its own button.
constexpr UINT NONE_HELD = 0;
constexpr UINT BOTH_HELD = MK_LBUTTON | MK_RBUTTON;
void Move(TestWindow& t, int x, int y, UINT held) {
  t.dlg->OnMouseMove(held, CPoint{x, y});
}
void LeftDown(TestWindow& t, int x, int y) {
  t.dlg->OnLButtonDown(MK_LBUTTON, CPoint{x, y});
}
void LeftUp(TestWindow& t, int x, int y) {
  t.dlg->OnLButtonUp(0, CPoint{x, y});
}
void RightDown(TestWindow& t, int x, int y) {
  t.dlg->OnRButtonDown(MK_RBUTTON, CPoint{x, y});
}
void RightUp(TestWindow& t, int x, int y) {
  t.dlg->OnRButtonUp(0, CPoint{x, y});
}

void SetPen(TestWindow& t, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  t.dlg->m_penR = r;
  t.dlg->m_penG = g;
  t.dlg->m_penB = b;
  t.dlg->UpdateData(false);
}

std::vector<COLORREF> BackBuffer(const TestWindow& t) {
  const COLORREF* bits = t.dlg->m_backBitmap.Bits();
  return {bits, bits + 372 * 297};
}

std::vector<RecordedEvent::Kind> Kinds(const TestWindow& t) {
  std::vector<RecordedEvent::Kind> kinds;
  for (const RecordedEvent& e : t.window.Events()) kinds.push_back(e.kind);
  return kinds;
}

TEST(Pointer, ThePictureAreaIsWhereTheTestsExpectIt) {
  TestWindow t;
  EXPECT_EQ(t.dlg->m_picture, (CRect{13, 13, 384, 309}));
}

TEST(Pointer, ReadOutNamesTheCellUnderThePointer) {
  struct Case {
    int zoom, viewX, viewY, x, y;
    const char* text;
  };
  const Case cases[] = {
      {1, 0, 0, 13, 13, "(0;0)"},
      {4, 10, 20, 13 + 9, 13 + 3, "(12;20)"},
      {1, 0, 0, 383, 308, "(370;295)"},
      {2, 100, 50, 13 + 7, 13 + 8, "(103;54)"},
      // The last visible cell at zoom 40 is the last live cell.
      {40, 362, 289, 383, 308, "(371;296)"},
      // The last column and row of the shown image and everything beyond lie outside.
      {1, 0, 0, 384, 100, "(?;?)"},
      {1, 0, 0, 100, 309, "(?;?)"},
      {1, 0, 0, 384, 309, "(?;?)"},
      {1, 0, 0, 12, 100, "(?;?)"},
      {1, 0, 0, 100, 12, "(?;?)"},
      {4, 10, 20, 450, 320, "(?;?)"},
  };
  TestWindow t;
  for (const Case& c : cases) {
    t.SetZoom(c.zoom);
    t.dlg->m_viewX = c.viewX;
    t.dlg->m_viewY = c.viewY;
    const bool outside = c.text[1] == '?';
    // Outside, both flags are cleared though both buttons are held; inside, painting stays off
    // so nothing is painted.
    t.dlg->m_painting = outside ? 1 : 0;
    t.dlg->m_dragging = outside ? 1 : 0;

    Move(t, c.x, c.y, BOTH_HELD);

    EXPECT_EQ(t.window.Text(IDC_COORD), c.text) << c.x << "," << c.y << " at zoom " << c.zoom;
    EXPECT_EQ(t.dlg->m_painting, 0);
    EXPECT_EQ(t.dlg->m_dragging, 0);
  }
}

TEST(Pointer, ARightDragInsideThePictureAddsDragAndTheReleasePansWherever) {
  TestWindow t;
  t.SetZoom(2);
  t.dlg->m_viewX = 50;
  t.dlg->m_viewY = 50;
  RightDown(t, 100, 100);
  Move(t, 110, 120, MK_RBUTTON);
  EXPECT_EQ(t.window.Text(IDC_COORD), "(98;103)Drag");
  Move(t, 112, 121, MK_RBUTTON);
  EXPECT_EQ(t.window.Text(IDC_COORD), "(99;104)Drag");
  Move(t, 400, 120, MK_RBUTTON);
  EXPECT_EQ(t.window.Text(IDC_COORD), "(?;?)");
  EXPECT_EQ(t.dlg->m_dragging, 0);
  Move(t, 110, 120, MK_RBUTTON);
  EXPECT_EQ(t.window.Text(IDC_COORD), "(98;103)");

  // Released below the picture: (100 - 60) / 2 = 20 columns, (100 - 320) / 2 = -110 rows.
  RightUp(t, 60, 320);
  EXPECT_EQ(t.dlg->m_viewX, 70);
  EXPECT_EQ(t.dlg->m_viewY, 0);
}

// Wherever the right press is, over a label, the frame's margin or below the picture, it is the
// start of the pan, and it stays so for a later release whose own press the window never saw.
TEST(Pointer, ARightPressOutsideThePictureIsWhereThePanStarts) {
  struct Case {
    CPoint press;
    CPoint afterFirst;   // the origin after a release at (200, 150), from (100, 100)
    CPoint afterSecond;  // and after a further release at (180, 160) with no press between
  };
  const Case cases[] = {
      {{400, 122}, {150, 93}, {205, 84}},  // over the "Step:" label
      {{5, 5}, {52, 64}, {9, 26}},         // the frame's margin
      {{100, 318}, {75, 142}, {55, 181}},  // below the picture
  };
  TestWindow t;
  t.SetZoom(4);
  for (const Case& c : cases) {
    t.dlg->m_viewX = 100;
    t.dlg->m_viewY = 100;
    RightDown(t, c.press.x, c.press.y);
    EXPECT_EQ(t.dlg->m_dragging, 1);
    RightUp(t, 200, 150);
    EXPECT_EQ((CPoint{t.dlg->m_viewX, t.dlg->m_viewY}), c.afterFirst)
        << "press at " << c.press.x << "," << c.press.y;
    RightUp(t, 180, 160);
    EXPECT_EQ((CPoint{t.dlg->m_viewX, t.dlg->m_viewY}), c.afterSecond)
        << "press at " << c.press.x << "," << c.press.y;
  }
}

TEST(Pointer, PaintingWritesTheCellAndDrawsItAlone) {
  struct Case {
    int zoom, viewX, viewY;
  };
  // Grid lines begin at zoom 6: a cell painted at zoom 5 is a plain square.
  for (const Case c : {Case{1, 0, 0}, Case{5, 10, 20}, Case{6, 10, 20}}) {
    TestWindow t;
    const int z = c.zoom;
    t.SetZoom(z);
    t.dlg->m_viewX = c.viewX;
    t.dlg->m_viewY = c.viewY;
    FillRandom(t.dlg->m_cells, 4);
    // A back buffer of one colour shows every pixel the painting draws, grid lines included.
    t.dlg->m_backDC.FillSolidRect(0, 0, 372, 297, SENTINEL);
    SetPen(t, 10, 20, 30);
    const COLORREF pen = 0x1E140Au;
    std::vector<COLORREF> cells = Plane(t);
    std::vector<COLORREF> pixels = BackBuffer(t);
    t.window.ClearRecords();

    // Screen cell (3, 2), hit on its last pixel column.
    LeftDown(t, LEFT + 3 * z + z - 1, TOP + 2 * z);

    cells[CellIndex(c.viewX + 3, c.viewY + 2)] = pen;
    EXPECT_EQ(Plane(t), cells) << "zoom " << z;
    for (int y = 2 * z; y <= 3 * z; ++y) {
      for (int x = 3 * z; x <= 4 * z; ++x) {
        const bool frame = x == 3 * z || x == 4 * z || y == 2 * z || y == 3 * z;
        if (z == 1) {
          if (x == 3 && y == 2) pixels[y * 372 + x] = pen;
        } else if (z > 5 && frame) {
          pixels[y * 372 + x] = MAGENTA;
        } else if (x < 4 * z && y < 3 * z) {
          pixels[y * 372 + x] = pen;
        }
      }
    }
    EXPECT_EQ(BackBuffer(t), pixels) << "zoom " << z;
    EXPECT_EQ(t.window.InvalidateCount(), 1);
    EXPECT_TRUE(t.window.ProgressPositions().empty());
    EXPECT_EQ(t.dlg->m_painting, 1);

    // Each move paints the cell under it; after the release moves paint nothing.
    Move(t, LEFT + 4 * z, TOP + 2 * z, MK_LBUTTON);
    EXPECT_EQ(t.Cell(c.viewX + 4, c.viewY + 2), pen);
    LeftUp(t, LEFT + 4 * z, TOP + 2 * z);
    const COLORREF before = t.Cell(c.viewX + 5, c.viewY + 2);
    Move(t, LEFT + 5 * z, TOP + 2 * z, NONE_HELD);
    EXPECT_EQ(t.Cell(c.viewX + 5, c.viewY + 2), before);
    EXPECT_EQ(t.window.InvalidateCount(), 2);
  }
}

TEST(Pointer, APressOutsideTurnsPaintingOnForTheNextReportOnly) {
  TestWindow t;
  SetPen(t, 0, 0, 255);
  const std::vector<COLORREF> cells = Plane(t);
  t.window.ClearRecords();

  LeftDown(t, 5, 5);
  EXPECT_EQ(t.dlg->m_painting, 1);
  EXPECT_EQ(Plane(t), cells);
  EXPECT_EQ(t.window.InvalidateCount(), 0);
  Move(t, LEFT + 2, TOP + 3, MK_LBUTTON);
  EXPECT_EQ(t.Cell(2, 3), 0xFF0000u);

  LeftDown(t, 5, 5);
  Move(t, 6, 5, MK_LBUTTON);
  EXPECT_EQ(t.dlg->m_painting, 0);
  Move(t, LEFT + 7, TOP + 3, MK_LBUTTON);
  EXPECT_EQ(t.Cell(7, 3), CELL_WHITE);
}

TEST(Pointer, ABadPenFieldIsReportedBeforePaintingWhichStillTurnsOn) {
  AppObject app;
  TestWindow t;
  SetPen(t, 1, 2, 3);
  t.window.Type(IDC_PEN_R, "abc");
  t.window.ClearRecords();

  LeftDown(t, LEFT + 4, TOP + 4);
  using K = RecordedEvent::Kind;
  EXPECT_EQ(Kinds(t), (std::vector<K>{K::MessageBox, K::Focus, K::Invalidate}));
  EXPECT_EQ(t.Cell(4, 4), RGB(1, 2, 3));
  EXPECT_EQ(t.dlg->m_painting, 1);

  // A release reads nothing; a press outside still complains and still turns painting on.
  LeftUp(t, LEFT + 4, TOP + 4);
  EXPECT_EQ(t.window.MessageTexts().size(), 1u);
  LeftDown(t, 5, 5);
  EXPECT_EQ(t.window.MessageTexts().size(), 2u);
  EXPECT_EQ(t.dlg->m_painting, 1);
}

// While the message about a bad pen field is up, the button may be let go where the window
// does not hear it: the next report over the picture paints only if it shows the button held.
TEST(Pointer, AfterABadPenFieldsMessageOnlyAHeldButtonPaints) {
  struct Case {
    UINT held;
    COLORREF cell;
  };
  for (const Case c : {Case{MK_LBUTTON, RGB(1, 2, 3)}, Case{NONE_HELD, CELL_WHITE},
                       Case{MK_RBUTTON, CELL_WHITE}}) {
    AppObject app;
    TestWindow t;
    SetPen(t, 1, 2, 3);
    t.window.Type(IDC_PEN_R, "abc");
    LeftDown(t, 5, 5);
    ASSERT_EQ(t.window.MessageTexts().size(), 1u);

    Move(t, LEFT + 9, TOP + 9, c.held);
    EXPECT_EQ(t.Cell(9, 9), c.cell) << "held " << c.held;
    Move(t, LEFT + 10, TOP + 9, MK_LBUTTON);
    EXPECT_EQ(t.Cell(10, 9), c.cell) << "painting came back without a press, held " << c.held;
  }
}

// A stroke or a right drag whose release went where the window does not hear it (a dialog
// opened meanwhile, or outside the window) ends at the first report that shows its button up;
// the other button's flag stays as it was.
TEST(Pointer, AReportWithTheButtonUpEndsThePenAndTheDragMark) {
  struct Case {
    const char* name;
    UINT held;
    std::uint8_t painting, dragging;
    const char* readOut;
  };
  const Case cases[] = {
      {"BothHeld", BOTH_HELD, 1, 1, "(20;5)Drag"},
      {"LeftUp", MK_RBUTTON, 0, 1, "(20;5)Drag"},
      {"RightUp", MK_LBUTTON, 1, 0, "(20;5)"},
      {"BothUp", NONE_HELD, 0, 0, "(20;5)"},
  };
  for (const Case& c : cases) {
    TestWindow t;
    SetPen(t, 0, 0, 255);
    LeftDown(t, 5, 5);
    RightDown(t, 5, 5);

    Move(t, LEFT + 20, TOP + 5, c.held);

    EXPECT_EQ(t.dlg->m_painting, c.painting) << c.name;
    EXPECT_EQ(t.dlg->m_dragging, c.dragging) << c.name;
    EXPECT_EQ(t.window.Text(IDC_COORD), c.readOut) << c.name;
    EXPECT_EQ(t.Cell(20, 5), c.painting ? 0xFF0000u : CELL_WHITE) << c.name;
  }
}

// At zoom 5 a whole cell is 5 pixels; a drag moves the origin against the pointer by the
// distance divided by 5, truncated toward zero, and then the origin is clamped.
TEST(Pointer, AReleasePansByWholeCellsTruncatedTowardZeroAndClamped) {
  struct Case {
    int dx, dy, expectedX, expectedY;
  };
  const Case cases[] = {
      {7, 0, 19, 20},
      {4, 0, 20, 20},
      {-7, 0, 21, 20},
      {-4, 0, 20, 20},
      {9, 0, 19, 20},
      {-9, 0, 21, 20},
      {10, 0, 18, 20},
      {0, 7, 20, 19},
      {0, -9, 20, 21},
      {12, -12, 18, 22},
      {-4, 4, 20, 20},
      // Far beyond the live area: zoom 5 shows 75 x 60 cells, so (297, 237) is the limit.
      {10000, 10000, 0, 0},
      {-10000, -10000, 297, 237},
      {-10000, 10000, 297, 0},
  };
  TestWindow t;
  t.SetZoom(5);
  for (const Case& c : cases) {
    t.dlg->m_viewX = 20;
    t.dlg->m_viewY = 20;
    RightDown(t, 200, 150);
    t.window.ClearRecords();

    RightUp(t, 200 + c.dx, 150 + c.dy);

    EXPECT_EQ(t.dlg->m_viewX, c.expectedX) << "drag " << c.dx << "," << c.dy;
    EXPECT_EQ(t.dlg->m_viewY, c.expectedY) << "drag " << c.dx << "," << c.dy;
    EXPECT_EQ(t.dlg->m_dragging, 0);
    EXPECT_EQ(t.window.InvalidateCount(), 1);
  }
}

TEST(Pointer, APanAtZoomOneKeepsTheOriginButStillRedraws) {
  TestWindow t;
  for (const CPoint release : {CPoint{230, 190}, CPoint{170, 110}}) {
    RightDown(t, 200, 150);
    t.window.ClearRecords();
    RightUp(t, release.x, release.y);
    EXPECT_EQ(t.dlg->m_viewX, 0);
    EXPECT_EQ(t.dlg->m_viewY, 0);
    EXPECT_EQ(t.window.InvalidateCount(), 1);
    const std::vector<int> positions = t.window.ProgressPositions();
    ASSERT_EQ(positions.size(), 373u);
    EXPECT_EQ(positions.front(), 744);
    EXPECT_EQ(positions.back(), 0);
  }
}

}  // namespace
