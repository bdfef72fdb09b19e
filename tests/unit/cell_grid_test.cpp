// The torus wrap at the live size, the plane layout and clearing.
#include <gtest/gtest.h>

#include "tests/support/test_window.h"

namespace {

// A raw coordinate a, possibly negative or several widths out, must land on expected, within 0 to
// size - 1. At size 372, 747 is two whole widths past 3; at size 1 everything lands on 0.
struct WrapCase {
  int size;
  int a;
  int expected;
};

TEST(CellGrid, WrapsAtTheLiveSizeInBothDirections) {
  const WrapCase cases[] = {
      {372, -1, 371}, {372, 372, 0},  {372, 0, 0},   {372, 371, 371}, {372, -372, 0},
      {372, 747, 3},  {4, 11, 3},     {4, -4, 0},    {1, -1, 0},      {1, 1, 0},
      {1, 0, 0},      {297, -1, 296}, {297, 297, 0}, {2, 3, 1},
  };
  for (const WrapCase& c : cases) {
    TestWindow t(CSize{c.size, c.size});
    EXPECT_EQ(t.dlg->WrapX(c.a), c.expected) << "WrapX(" << c.a << ") at width " << c.size;
    // The live height is capped at GRID_MAX_Y, so at size 372 WrapY would wrap at a smaller height
    // than the row names; such rows check WrapX only.
    if (c.size <= GRID_MAX_Y) {
      EXPECT_EQ(t.dlg->WrapY(c.a), c.expected) << "WrapY(" << c.a << ") at height " << c.size;
    }
  }
}

TEST(CellGrid, WrapXAndWrapYUseTheirOwnSize) {
  TestWindow t(CSize{5, 9});
  EXPECT_EQ(t.dlg->WrapX(5), 0);
  EXPECT_EQ(t.dlg->WrapY(5), 5);
  EXPECT_EQ(t.dlg->WrapX(-1), 4);
  EXPECT_EQ(t.dlg->WrapY(-1), 8);
}

TEST(CellGrid, CellsAreColumnMajorWithTheCapacityAsStride) {
  EXPECT_EQ(CellIndex(0, 309), 309u);
  EXPECT_EQ(CellIndex(1, 0), 310u);
  // With a stride of 310, column 379 starts at 379 * 310 = 117490, and its cell 309 is 117799.
  EXPECT_EQ(CellIndex(379, 309), 117799u);
  EXPECT_EQ(CellIndex(8, 5) + 310, CellIndex(9, 5));
}

TEST(CellGrid, ClearCellsWhitensTheWholeCapacityAndLeavesTheNextPlane) {
  TestWindow t;
  FillRandom(t.dlg->m_cells, 1);
  FillRandom(t.dlg->m_next, 2);
  // Copied before the clear, so that a stray write into the other plane shows as a difference.
  std::vector<COLORREF> next(t.dlg->m_next, t.dlg->m_next + GRID_CELLS);
  t.dlg->ClearCells();
  for (int k = 0; k < GRID_CELLS; ++k) ASSERT_EQ(t.dlg->m_cells[k], 0xFFFFFFu) << k;
  EXPECT_TRUE(std::equal(next.begin(), next.end(), t.dlg->m_next));
}

TEST(CellGrid, LiveSizeFollowsThePictureFrameAndNeverExceedsTheCapacity) {
  TestWindow standard;
  EXPECT_EQ(standard.dlg->m_width, 372);
  EXPECT_EQ(standard.dlg->m_height, 297);
  TestWindow large(CSize{500, 400});
  EXPECT_EQ(large.dlg->m_width, GRID_MAX_X);
  EXPECT_EQ(large.dlg->m_height, GRID_MAX_Y);
}

}  // namespace
