// What a redraw puts into the back buffer at each zoom, the progress positions it reports, and
// the limits that keep the view origin inside the live area.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/render_cells.h"
#include "tests/support/code_paths.h"
#include "tests/support/position_log.h"
#include "tests/support/reference_renderer.h"
#include "tests/support/test_window.h"

namespace {

// The tests check the redraw at two levels. The first ones set cells, zoom and origin on a dialog,
// call RedrawView and compare the back buffer with a cell computed from the pixel: the origin plus
// the pixel divided by the zoom. The last one leaves the dialog out: it hands the same cells to
// three renderers, each drawing into a bitmap of its own, and compares pixels and progress
// positions. Zoom, origin and cells have to be in place before the redraw, since it draws from
// them.
constexpr COLORREF MAGENTA = 0xFF00FFu;

// A field whose every cell has its own colour, so that any misplaced cell shows.
void NumberCells(TestWindow& t) {
  for (int x = 0; x < GRID_MAX_X; ++x) {
    // Colours stay unique as long as y is below 1000: cell 3,2 gets 3002.
    for (int y = 0; y < GRID_MAX_Y; ++y) t.Cell(x, y) = static_cast<COLORREF>(x * 1000 + y);
  }
}

std::vector<int> RedrawPositions(TestWindow& t, int zoom) {
  t.SetZoom(zoom);
  // Cleared after the zoom is set, so that the positions returned come from the redraw alone.
  t.window.ClearRecords();
  t.dlg->RedrawView();
  return t.window.ProgressPositions();
}

TEST(ViewRenderer, ReportsOnePositionPerVisibleColumnInTheLastThird) {
  TestWindow t;
  struct Case {
    int zoom;
    int columns;
  };
  // A column cut off by the right edge counts as visible: 372 / 40 is 9.3, so 10 columns are
  // expected.
  for (const Case c : {Case{1, 372}, Case{2, 186}, Case{6, 62}, Case{40, 10}}) {
    const std::vector<int> positions = RedrawPositions(t, c.zoom);
    // One report more than there are columns: the last one puts the progress back to 0.
    ASSERT_EQ(positions.size(), static_cast<std::size_t>(c.columns) + 1) << "zoom " << c.zoom;
    // The last third starts at 2 * 372 = 744 and each column advances by its width in pixels. At
    // zoom 40 the tenth column reports 744 + 9 * 40 = 1104, still below 1116.
    for (int i = 0; i < c.columns; ++i) ASSERT_EQ(positions[i], 744 + i * c.zoom);
    EXPECT_LT(positions[c.columns - 1], 3 * 372);
    EXPECT_EQ(positions.back(), 0);
  }
}

TEST(ViewRenderer, AtZoomOneEachCellIsOnePixelFromTheOrigin) {
  TestWindow t;
  NumberCells(t);
  t.dlg->RedrawView();
  for (int x = 0; x < 372; ++x) {
    for (int y = 0; y < 297; ++y) ASSERT_EQ(t.Pixel(x, y), t.Cell(x, y)) << x << "," << y;
  }
  EXPECT_EQ(t.window.InvalidateCount() > 0, true);
}

TEST(ViewRenderer, BelowZoomSixCellsAreSquaresWithoutGridLines) {
  // The two ends of the range that enlarges cells but draws no lines.
  for (const int zoom : {2, 5}) {
    TestWindow t;
    NumberCells(t);
    t.dlg->m_viewX = 3;
    t.dlg->m_viewY = 2;
    t.SetZoom(zoom);
    t.dlg->RedrawView();
    for (int x = 0; x < 372; ++x) {
      for (int y = 0; y < 297; ++y) {
        // Integer division gives all pixels of a square the same cell: at zoom 5, pixels 5 to 9
        // across show column 3 + 1 = 4.
        ASSERT_EQ(t.Pixel(x, y), t.Cell(3 + x / zoom, 2 + y / zoom))
            << zoom << ": " << x << "," << y;
      }
    }
  }
}

TEST(ViewRenderer, FromZoomSixGridLinesLieOnEveryMultipleOfTheZoom) {
  for (const int zoom : {6, 40}) {
    TestWindow t;
    NumberCells(t);
    t.dlg->m_viewX = 1;
    t.SetZoom(zoom);
    t.dlg->RedrawView();
    for (int x = 0; x < 372; ++x) {
      for (int y = 0; y < 297; ++y) {
        // A line takes the first pixel row and column of a cell's square, so at zoom 6 a cell
        // keeps 5 by 5 pixels of its own colour.
        const bool line = x % zoom == 0 || y % zoom == 0;
        const COLORREF expected = line ? MAGENTA : t.Cell(1 + x / zoom, y / zoom);
        ASSERT_EQ(t.Pixel(x, y), expected) << zoom << ": " << x << "," << y;
      }
    }
  }
}

TEST(ViewRenderer, AUniformFieldCoversTheWholeBufferAtEveryZoom) {
  // Several of these zooms do not divide 372 or 297, so the squares at the right or bottom edge
  // are cut and must still be filled.
  for (const int zoom : {1, 2, 3, 5, 7, 11, 40}) {
    TestWindow t;
    std::fill(t.dlg->m_cells, t.dlg->m_cells + GRID_CELLS, 0x0000FFu);
    t.SetZoom(zoom);
    t.dlg->ClampView();
    t.dlg->RedrawView();
    for (int x = 0; x < 372; ++x) {
      for (int y = 0; y < 297; ++y) {
        const COLORREF p = t.Pixel(x, y);
        ASSERT_TRUE(p == 0x0000FFu || (zoom > 5 && p == MAGENTA)) << zoom << ": " << x << "," << y;
      }
    }
  }
}

TEST(ViewRenderer, ClampKeepsTheOriginInsideTheLiveArea) {
  struct Case {
    int zoom, x, y, expectedX, expectedY;
  };
  // The largest origin is the live size less the visible cells, rounded up. At zoom 2, 297 rows
  // show 149, which leaves 148; at zoom 40, 10 columns and 8 rows show, which leaves 362 and 289.
  const Case cases[] = {
      {1, 50, 20, 0, 0},       {2, -5, -1, 0, 0},        {2, 500, 500, 186, 148},
      {40, 1000, 3, 362, 3},   {40, 362, 289, 362, 289}, {40, -1, 290, 0, 289},
      {6, 310, 247, 310, 247}, {6, 311, 248, 310, 247},
  };
  for (const Case& c : cases) {
    TestWindow t;
    t.SetZoom(c.zoom);
    t.dlg->m_viewX = c.x;
    t.dlg->m_viewY = c.y;
    t.dlg->ClampView();
    EXPECT_EQ(t.dlg->m_viewX, c.expectedX) << "zoom " << c.zoom << " x " << c.x;
    EXPECT_EQ(t.dlg->m_viewY, c.expectedY) << "zoom " << c.zoom << " y " << c.y;
  }
}

TEST(ViewRenderer, RedrawChangesNeitherPlaneNorView) {
  TestWindow t;
  FillRandom(t.dlg->m_cells, 5);
  FillRandom(t.dlg->m_next, 6);
  const std::vector<COLORREF> cells(t.dlg->m_cells, t.dlg->m_cells + GRID_CELLS);
  const std::vector<COLORREF> next(t.dlg->m_next, t.dlg->m_next + GRID_CELLS);
  // Grid lines are drawn at this zoom, so a line written into a plane instead of the buffer would
  // show too.
  t.SetZoom(7);
  t.dlg->m_viewX = 4;
  t.dlg->RedrawView();
  EXPECT_TRUE(std::equal(cells.begin(), cells.end(), t.dlg->m_cells));
  EXPECT_TRUE(std::equal(next.begin(), next.end(), t.dlg->m_next));
  EXPECT_EQ(t.dlg->m_viewX, 4);
}

}  // namespace

namespace {

// The live sizes, zooms and origins on which the redraw must match both of the reference
// renderers pixel for pixel and position for position.
struct RenderCase {
  int width, height, zoom, viewX, viewY;
};

// Nine sizes, 40 zooms and three origins give 1080 cases. Sizes of one or a few cells make the
// zoom exceed the whole picture.
std::vector<RenderCase> RenderCases() {
  const CSize sizes[] = {{1, 1},  {1, 9},   {9, 1},     {2, 3},    {7, 8},
                         {17, 9}, {33, 31}, {372, 297}, {380, 310}};
  std::vector<RenderCase> cases;
  for (const CSize size : sizes) {
    for (int zoom = 1; zoom <= 40; ++zoom) {
      // The furthest origin at which the visible cells still end inside the live size.
      const int maxX = size.cx - VisibleCount(size.cx, zoom);
      const int maxY = size.cy - VisibleCount(size.cy, zoom);
      cases.push_back({size.cx, size.cy, zoom, 0, 0});
      cases.push_back({size.cx, size.cy, zoom, maxX, maxY});
      // Rounding x down and y up makes the halfway origin differ between the axes when both limits
      // are 1: it becomes 0,1.
      cases.push_back({size.cx, size.cy, zoom, maxX / 2, (maxY + 1) / 2});
    }
  }
  return cases;
}

struct Rendered {
  std::vector<COLORREF> pixels;
  std::vector<int> positions;
};

// A buffer of the live size that starts out in a colour no redraw writes, so a pixel left
// undrawn shows.
Rendered Render(const RenderCase& c, const COLORREF* cells, int which) {
  constexpr COLORREF UNDRAWN = 0x01020304u;
  CBitmap bitmap;
  bitmap.CreateBitmap(c.width, c.height);
  std::fill(bitmap.Bits(), bitmap.Bits() + c.width * c.height, UNDRAWN);
  PositionLog log;
  const CProgressSink sink = log.Sink();
  const CellView view{cells, c.width, c.height, c.zoom, c.viewX, c.viewY};
  const PixelTarget target{bitmap.Bits(), c.width, c.width, c.height, MAGENTA};
  // The number picks the renderer: 0 is the one under test, 1 and 2 are the references. Any other
  // value would leave the buffer undrawn.
  if (which == 0) RenderVisibleCells(view, target, sink);
  if (which == 1) ReferenceRenderInTiles(view, target, sink);
  if (which == 2) ReferenceRenderCellByCell(view, bitmap, MAGENTA, sink);
  // The pixels are copied out because the bitmap ends with this function.
  return {{bitmap.Bits(), bitmap.Bits() + c.width * c.height}, log.positions};
}

TEST(ViewRenderer, MatchesBothReferenceRenderersOnEveryZoomSizeAndOrigin) {
  std::vector<COLORREF> cells(GRID_CELLS);
  FillRandom(cells.data(), 21);
  const std::vector<RenderCase> cases = RenderCases();
  for (const bool portable : CodePaths()) {
    // Stays in scope for the whole inner loop, so the references run under the same setting as the
    // renderer under test.
    const ScopedCodePath path(portable);
    for (const RenderCase& c : cases) {
      const Rendered tuned = Render(c, cells.data(), 0);
      const Rendered tiles = Render(c, cells.data(), 1);
      const Rendered oneByOne = Render(c, cells.data(), 2);
      // A lambda, so that the text is built only when an assertion fails and not for each of the
      // passing cases.
      const auto where = [&] {
        return CodePathName(portable) + " " + std::to_string(c.width) + "x" +
               std::to_string(c.height) + " zoom " + std::to_string(c.zoom) + " origin " +
               std::to_string(c.viewX) + "," + std::to_string(c.viewY);
      };
      // Both other renderers are held against the cell-by-cell one, so a failure tells which of
      // them departs from it.
      ASSERT_EQ(tuned.pixels, oneByOne.pixels) << where();
      ASSERT_EQ(tiles.pixels, oneByOne.pixels) << where();
      ASSERT_EQ(tuned.positions, oneByOne.positions) << where();
      ASSERT_EQ(tiles.positions, oneByOne.positions) << where();
    }
  }
}

}  // namespace
