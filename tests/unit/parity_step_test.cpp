// The generation step: the same result as the rule applied cell by cell, the rule's algebra,
// and what the step shows on the way (progress positions and the generation label).
#include <gtest/gtest.h>

#include <vector>

#include "core/parity_kernel.h"
#include "tests/support/code_paths.h"
#include "tests/support/naive_step.h"
#include "tests/support/position_log.h"
#include "tests/support/reference_step.h"
#include "tests/support/test_window.h"

namespace {

// Shows up stray access at the edge: a step that wrote past the live size would overwrite this
// value, and one that read past it would mix the value into a live cell, which then differs from
// the rule.
constexpr COLORREF OUTSIDE = 0xABCDEFu;

// Fills the live area with random colours and everything outside it with a marker.
void RandomLiveField(TestWindow& t, std::uint32_t seed) {
  FillRandom(t.dlg->m_cells, seed);
  for (int x = 0; x < GRID_MAX_X; ++x) {
    for (int y = 0; y < GRID_MAX_Y; ++y) {
      // One coordinate past the live size is enough, so for 3 x 7 both (3, 0) and (0, 7) take the
      // marker. The live part of m_next is left as it was.
      if (x >= t.dlg->m_width || y >= t.dlg->m_height) {
        t.Cell(x, y) = OUTSIDE;
        t.dlg->m_next[CellIndex(x, y)] = OUTSIDE;
      }
    }
  }
}

TEST(ParityStep, MatchesTheRuleOnRandomFieldsOfManySizes) {
  const CSize sizes[] = {{1, 1}, {1, 5}, {5, 1}, {2, 2}, {3, 7}, {372, 297}, {380, 310}};
  for (const bool portable : CodePaths()) {
    // The window is built and seeded again inside this scope, so each code path starts from the
    // same field.
    const ScopedCodePath path(portable);
    for (const CSize size : sizes) {
      TestWindow t(size);
      RandomLiveField(t, static_cast<std::uint32_t>(size.cx * 1000 + size.cy));
      // A copy of the whole plane, markers included. Only live cells are updated below, so the
      // comparison after each step also catches a marker changed in m_cells.
      std::vector<COLORREF> expected = Plane(t.dlg->m_cells);
      std::vector<COLORREF> scratch = expected;
      for (int generation = 1; generation <= 4; ++generation) {
        NaiveParityStep(expected.data(), scratch.data(), size.cx, size.cy);
        for (int x = 0; x < size.cx; ++x) {
          for (int y = 0; y < size.cy; ++y) expected[CellIndex(x, y)] = scratch[CellIndex(x, y)];
        }
        t.dlg->Step();
        ASSERT_EQ(Plane(t.dlg->m_cells), expected)
            << CodePathName(portable) << " " << size.cx << " x " << size.cy << ", generation "
            << generation;
      }
      // Outside the live area both planes still hold the marker.
      for (int x = 0; x < GRID_MAX_X; ++x) {
        // m_next is checked only here, and only outside the live area; its live cells are not
        // compared in this test.
        for (int y = 0; y < GRID_MAX_Y; ++y) {
          if (x < size.cx && y < size.cy) continue;
          ASSERT_EQ(t.dlg->m_next[CellIndex(x, y)], OUTSIDE) << x << "," << y;
        }
      }
    }
  }
}

// Both planes whole, inside and outside the live area, and the positions, after each of a few
// generations: the same as the compute phase followed by the copy phase.
TEST(ParityStep, TheGenerationMatchesTheTwoPhaseReferenceInBothPlanes) {
  const CSize sizes[] = {{1, 1},   {1, 2},  {2, 1},     {2, 2},     {1, 9},
                         {9, 1},   {2, 7},  {7, 2},     {3, 3},     {3, 8},
                         {31, 17}, {16, 9}, {372, 297}, {379, 309}, {380, 310}};
  for (const bool portable : CodePaths()) {
    const ScopedCodePath path(portable);
    for (const CSize size : sizes) {
      std::vector<COLORREF> cur(GRID_CELLS), next(GRID_CELLS);
      // The two planes get different seeds, and random values fill the margin too, so a copy
      // between planes that ran past the live area would show in the comparison.
      FillRandom(cur.data(), static_cast<std::uint32_t>(size.cx * 7 + size.cy));
      FillRandom(next.data(), static_cast<std::uint32_t>(size.cx * 11 + size.cy));
      std::vector<COLORREF> refCur = cur, refNext = next;
      // One log for each side serves all three generations, and the two are compared once, after
      // the last.
      PositionLog log, refLog;
      for (int generation = 1; generation <= 3; ++generation) {
        ParityGeneration(cur.data(), next.data(), size.cx, size.cy, log.Sink());
        ReferenceTwoPhaseGeneration(refCur.data(), refNext.data(), size.cx, size.cy, refLog.Sink());
        ASSERT_EQ(cur, refCur) << CodePathName(portable) << " " << size.cx << " x " << size.cy
                               << ", generation " << generation;
        ASSERT_EQ(next, refNext) << CodePathName(portable) << " " << size.cx << " x " << size.cy
                                 << ", generation " << generation;
      }
      ASSERT_EQ(log.positions, refLog.positions) << size.cx << " x " << size.cy;
    }
  }
}

// A new cell is the exclusive or of itself and its four neighbours, so stepping f ^ g must equal
// stepping f and g apart and combining the results.
TEST(ParityStep, IsLinearOverExclusiveOr) {
  TestWindow f(CSize{37, 23}), g(CSize{37, 23}), fg(CSize{37, 23});
  FillRandom(f.dlg->m_cells, 11);
  FillRandom(g.dlg->m_cells, 12);
  for (int k = 0; k < GRID_CELLS; ++k) fg.dlg->m_cells[k] = f.dlg->m_cells[k] ^ g.dlg->m_cells[k];
  for (int n = 0; n < 3; ++n) {
    f.dlg->Step();
    g.dlg->Step();
    fg.dlg->Step();
  }
  for (int x = 0; x < 37; ++x) {
    for (int y = 0; y < 23; ++y) {
      ASSERT_EQ(fg.Cell(x, y), f.Cell(x, y) ^ g.Cell(x, y)) << x << "," << y;
    }
  }
}

// Five equal values leave one under exclusive or, c ^ c ^ c ^ c ^ c = c. The check covers the
// whole plane, so cells outside the live area must keep the colour as well.
TEST(ParityStep, UniformFieldsStayUniform) {
  for (const COLORREF colour : {0xFFFFFFu, 0x123456u, 0u}) {
    TestWindow t;
    std::fill(t.dlg->m_cells, t.dlg->m_cells + GRID_CELLS, colour);
    for (int n = 0; n < 5; ++n) t.dlg->Step();
    for (int k = 0; k < GRID_CELLS; ++k) ASSERT_EQ(t.dlg->m_cells[k], colour) << k;
  }
}

// The cells that differ from the background, as (x, y) pairs in column order.
std::vector<std::pair<int, int>> Marked(TestWindow& t, COLORREF background) {
  // The scan goes by x and then y, so expected lists have to be written in that order to compare
  // equal.
  std::vector<std::pair<int, int>> cells;
  for (int x = 0; x < t.dlg->m_width; ++x) {
    for (int y = 0; y < t.dlg->m_height; ++y) {
      if (t.Cell(x, y) != background) cells.emplace_back(x, y);
    }
  }
  return cells;
}

TEST(ParityStep, ASingleCellBecomesAPlusThenFiveCellsTwoApart) {
  TestWindow t;
  const COLORREF c = 0x00FF00u;
  t.Cell(100, 50) = c;
  t.dlg->Step();
  using P = std::vector<std::pair<int, int>>;
  // A neighbour of the cell sees four whites, which cancel, and one c, so it becomes c; the cell
  // itself sees the same mix and stays c.
  EXPECT_EQ(Marked(t, 0xFFFFFF), (P{{99, 50}, {100, 49}, {100, 50}, {100, 51}, {101, 50}}));
  EXPECT_EQ(t.Cell(100, 50), c);
  t.dlg->Step();
  // In the second step (101, 50) sees c twice, from itself and (100, 50), and three whites, so it
  // turns white. (102, 50) sees one c and becomes c, while (100, 50) sees five and keeps it.
  EXPECT_EQ(Marked(t, 0xFFFFFF), (P{{98, 50}, {100, 48}, {100, 50}, {100, 52}, {102, 50}}));
  EXPECT_EQ(t.Cell(102, 50), c);
}

TEST(ParityStep, WrapsAtTheLiveSizeNotTheCapacity) {
  TestWindow t;
  t.Cell(0, 0) = 0;
  t.dlg->Step();
  using P = std::vector<std::pair<int, int>>;
  // The left and upper neighbours land on 371 and 296, the last column and row of 372 x 297.
  // Marked looks only at live cells, so a wrap at a larger size would leave those two out of the
  // list.
  EXPECT_EQ(Marked(t, 0xFFFFFF), (P{{0, 0}, {0, 1}, {0, 296}, {1, 0}, {371, 0}}));
}

TEST(ParityStep, ReportsEachColumnOfBothPhasesThenTheRedrawThenZero) {
  TestWindow t(CSize{7, 4});
  t.window.ClearRecords();
  t.dlg->Step();
  // Seven columns give 0 to 6 for the compute phase, 7 to 13 for the copy and 14 to 20 for the
  // redraw, then the return to 0.
  const std::vector<int> expected = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                                     11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 0};
  EXPECT_EQ(t.window.ProgressPositions(), expected);

  TestWindow standard;
  standard.window.ClearRecords();
  standard.dlg->Step();
  const std::vector<int> positions = standard.window.ProgressPositions();
  // Three passes of 372 columns and the closing zero make 1117 positions.
  ASSERT_EQ(positions.size(), 3u * 372 + 1);
  for (int k = 0; k < 3 * 372; ++k) ASSERT_EQ(positions[k], k);
  EXPECT_EQ(positions.back(), 0);
}

TEST(ParityStep, CountsGenerationsInTheLabelAndRepaints) {
  TestWindow t;
  EXPECT_EQ(t.window.Text(IDC_GENERATION), "0");
  // Clearing first makes the count below cover the three steps alone, one invalidation for each.
  t.window.ClearRecords();
  for (int n = 0; n < 3; ++n) t.dlg->Step();
  EXPECT_EQ(t.dlg->m_generation, 3);
  EXPECT_EQ(t.window.Text(IDC_GENERATION), "3");
  EXPECT_EQ(t.window.InvalidateCount(), 3);

  // Days of Auto pass the largest 32-bit count; the count and its label go on past it.
  t.dlg->m_generation = 2147483647;
  t.dlg->Step();
  EXPECT_EQ(t.window.Text(IDC_GENERATION), "2147483648");
}

TEST(ParityStep, TheKernelHandlesDegenerateHeights) {
  // Heights 1 and 2 make a cell its own neighbour or its neighbour's twice.
  for (const bool portable : CodePaths()) {
    const ScopedCodePath path(portable);
    // At height 1 the cells above and below are the cell itself, and three copies leave one; at
    // height 2 they are the same other cell and cancel. Both reduce to self ^ left ^ right. Height
    // 3 is the first with distinct neighbours.
    for (const int height : {1, 2, 3}) {
      std::vector<COLORREF> cur(GRID_CELLS), next(GRID_CELLS), ref(GRID_CELLS);
      FillRandom(cur.data(), static_cast<std::uint32_t>(height));
      // The reference has to run first, because ParityGeneration leaves the new generation in cur
      // and the starting field is then gone.
      NaiveParityStep(cur.data(), ref.data(), 3, height);
      ParityGeneration(cur.data(), next.data(), 3, height, CProgressSink());
      for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < height; ++y) {
          ASSERT_EQ(cur[CellIndex(x, y)], ref[CellIndex(x, y)]) << CodePathName(portable);
        }
      }
    }
  }
}

}  // namespace
