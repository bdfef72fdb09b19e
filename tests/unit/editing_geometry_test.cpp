// The editing arithmetic without a window: the cell under a point, the read-out at the extremes
// of its numbers, the pan's truncation toward zero, and a picture placed over a plane's edges.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/cell_grid.h"
#include "editing/picture_placement.h"
#include "editing/pointer_geometry.h"

namespace {

constexpr CRect PICTURE{13, 13, 384, 309};

TEST(PointerGeometry, CellsUnderPointsAndTheReadOut) {
  EXPECT_EQ(FieldCellAt(PICTURE, 1, CPoint{0, 0}, CPoint{13, 13}), (CPoint{0, 0}));
  EXPECT_EQ(FieldCellAt(PICTURE, 4, CPoint{10, 20}, CPoint{22, 16}), (CPoint{12, 20}));
  EXPECT_EQ(ScreenCellAt(PICTURE, 40, CPoint{383, 308}), (CPoint{9, 7}));

  char text[READ_OUT_CAPACITY];
  EXPECT_EQ(FormatReadOut(text, CPoint{12, 20}, false), "(12;20)");
  EXPECT_EQ(FormatReadOut(text, CPoint{0, 7}, true), "(0;7)Drag");
  // int is 32 bits on every platform we build for.
  EXPECT_EQ(FormatReadOut(text, CPoint{INT_MIN, INT_MIN}, true), "(-2147483648;-2147483648)Drag");
}

TEST(PointerGeometry, APanMovesByWholeCellsTruncatedTowardZero) {
  struct Case {
    int zoom;
    CPoint start, end;
    CPoint moved;
  };
  const Case cases[] = {
      {5, {100, 100}, {107, 100}, {-1, 0}},  // 7 pixels right: one cell left
      {5, {100, 100}, {104, 100}, {0, 0}},   // 4 pixels: nothing
      {5, {107, 100}, {100, 100}, {1, 0}},   // 7 pixels left: one cell right
      {5, {100, 100}, {100, 91}, {0, 1}},    // 9 up: one down, not two
      {3, {0, 0}, {-8, 8}, {2, -2}},         // both ways at once, toward zero each
      {1, {50, 60}, {10, 20}, {40, 40}},
  };
  for (const Case& c : cases) {
    const CPoint origin{10, 10};
    const CPoint after = PannedOrigin(origin, c.start, c.end, c.zoom);
    EXPECT_EQ(after, (CPoint{origin.x + c.moved.x, origin.y + c.moved.y}))
        << "zoom " << c.zoom << " from " << c.start.x << "," << c.start.y;
  }
}

// Placing a w x h picture of distinct colours on a 7 x 5 live area, over grey.
TEST(PicturePlacement, CentresAndClipsWithoutTouchingCellsOutsideTheLiveArea) {
  struct Case {
    int w, h;
    int x0, y0;  // where its top-left pixel lands, possibly outside
  };
  const Case cases[] = {{1, 1, 3, 2},  {7, 5, 0, 0},  {6, 4, 0, 0},    {2, 3, 2, 1},
                        {9, 5, -1, 0}, {7, 8, 0, -1}, {20, 20, -6, -7}};
  constexpr int W = 7, H = 5;
  constexpr COLORREF GREY = 0x808080;
  for (const Case& c : cases) {
    std::vector<COLORREF> plane(GRID_CELLS, GREY);
    CLoadedImage image;
    image.width = c.w;
    image.height = c.h;
    for (int k = 0; k < c.w * c.h; ++k) image.pixels.push_back(0x01000000u | (k + 1));
    PlacePicture(plane.data(), W, H, image);
    for (int x = 0; x < GRID_MAX_X; ++x) {
      for (int y = 0; y < GRID_MAX_Y; ++y) {
        const int i = x - c.x0, j = y - c.y0;
        const bool covered = x < W && y < H && i >= 0 && i < c.w && j >= 0 && j < c.h;
        // The top byte of a pixel never reaches a cell.
        const COLORREF expected = covered ? static_cast<COLORREF>(j * c.w + i + 1) : GREY;
        ASSERT_EQ(plane[CellIndex(x, y)], expected)
            << c.w << " x " << c.h << " at cell " << x << "," << y;
      }
    }
  }
}

}  // namespace
