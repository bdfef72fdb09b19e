// The jump over many generations: the same planes as that many single generations, on small
// and degenerate tori and the standard field, for small n one by one and for n near 2^64 by its
// algebra; the five cells a single cell becomes at a power of two; and the progress course.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "core/cell_grid.h"
#include "core/jump_kernel.h"
#include "tests/support/code_paths.h"
#include "tests/support/naive_step.h"
#include "tests/support/reference_step.h"
#include "tests/support/test_window.h"

namespace {

constexpr COLORREF OUTSIDE = 0xABCDEFu;

struct CSizeCase {
  int width;
  int height;
};

// Two planes: random colours in the live area, the marker everywhere else.
struct CPlanes {
  std::vector<COLORREF> cur = std::vector<COLORREF>(GRID_CELLS, OUTSIDE);
  std::vector<COLORREF> next = std::vector<COLORREF>(GRID_CELLS, OUTSIDE);

  CPlanes(int width, int height, std::uint32_t seed) {
    std::mt19937 rng(seed);
    for (int x = 0; x < width; ++x) {
      for (int y = 0; y < height; ++y) {
        cur[CellIndex(x, y)] = rng() & 0xFFFFFFu;
        next[CellIndex(x, y)] = rng() & 0xFFFFFFu;
      }
    }
  }

  bool operator==(const CPlanes&) const = default;

  // Whether both planes agree with the other's inside the live area.
  bool SameLiveArea(const CPlanes& other, int width, int height) const {
    for (int x = 0; x < width; ++x) {
      const auto column = static_cast<std::ptrdiff_t>(CellIndex(x, 0));
      if (!std::equal(cur.begin() + column, cur.begin() + column + height,
                      other.cur.begin() + column) ||
          !std::equal(next.begin() + column, next.begin() + column + height,
                      other.next.begin() + column)) {
        return false;
      }
    }
    return true;
  }

  // The other's live area copied into both planes; outside it the planes keep what they hold.
  void AssignLiveArea(const CPlanes& other, int width, int height) {
    for (int x = 0; x < width; ++x) {
      const auto column = static_cast<std::ptrdiff_t>(CellIndex(x, 0));
      std::copy_n(other.cur.begin() + column, height, cur.begin() + column);
      std::copy_n(other.next.begin() + column, height, next.begin() + column);
    }
  }
};

// One generation by a reference kept apart from the program's kernels: the rule cell by cell
// for small fields, and the former two-phase step, itself checked against it, for large ones.
void ReferenceGeneration(CPlanes& p, int width, int height) {
  if (width * height > 64 * 64) {
    ReferenceTwoPhaseGeneration(p.cur.data(), p.next.data(), width, height, CProgressSink());
    return;
  }
  NaiveParityStep(p.cur.data(), p.next.data(), width, height);
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) p.cur[CellIndex(x, y)] = p.next[CellIndex(x, y)];
  }
}

void Jump(CPlanes& p, int width, int height, std::uint64_t n) {
  ParityJump(p.cur.data(), p.next.data(), width, height, n, CProgressSink());
}

// Both planes after a jump by n from the start and after n reference generations, for every n
// from 1 to 300 (on the standard field every seventh n, and 255 and 256, which still takes every
// number of sweeps from one to eight): the live area every time, and from 255 on the planes
// whole, the marker outside the live area included, which by then has seen every earlier jump.
TEST(ParityJump, EqualsThatManySingleGenerations) {
  const CSizeCase sizes[] = {{1, 1}, {1, 7}, {7, 1}, {2, 3}, {31, 17}, {64, 64}, {372, 297}};
  const std::vector<bool> paths = CodePaths();
  for (const CSizeCase size : sizes) {
    const CPlanes start(size.width, size.height,
                        static_cast<std::uint32_t>(size.width * 1000 + size.height));
    CPlanes stepped = start, jumped = start;
    const int stride = size.width * size.height > 64 * 64 ? 7 : 1;
    for (int n = 1; n <= 300; ++n) {
      ReferenceGeneration(stepped, size.width, size.height);
      if (n % stride != 0 && n != 255 && n != 256) continue;
      for (const bool portable : paths) {
        const ScopedCodePath path(portable);
        jumped.AssignLiveArea(start, size.width, size.height);
        Jump(jumped, size.width, size.height, static_cast<std::uint64_t>(n));
        ASSERT_TRUE(n < 255 ? jumped.SameLiveArea(stepped, size.width, size.height)
                            : jumped == stepped)
            << CodePathName(portable) << " " << size.width << " x " << size.height << ", n = " << n;
      }
    }
  }
}

TEST(ParityJump, ByZeroChangesNothing) {
  for (const bool portable : CodePaths()) {
    const ScopedCodePath path(portable);
    const CPlanes start(31, 17, 5);
    CPlanes p = start;
    std::vector<int> positions;
    ParityJump(
        p.cur.data(), p.next.data(), 31, 17, 0,
        CProgressSink([](void* v, int, int) { static_cast<std::vector<int>*>(v)->push_back(0); },
                      &positions, 0));
    EXPECT_TRUE(p == start) << CodePathName(portable);
    EXPECT_TRUE(positions.empty());
  }
}

std::uint64_t Random64(std::mt19937_64& rng, std::uint64_t below) {
  return std::uniform_int_distribution<std::uint64_t>(0, below - 1)(rng);
}

// Jumps compose: a jump by a + b is a jump by a followed by one by b, for numbers whose sweeps
// reach distances far beyond the field and wrap many times.
TEST(ParityJump, JumpsAddUp) {
  const CSizeCase sizes[] = {{1, 7}, {7, 1}, {31, 17}, {372, 297}, {380, 310}};
  std::mt19937_64 rng(2024);
  for (const bool portable : CodePaths()) {
    const ScopedCodePath path(portable);
    for (const CSizeCase size : sizes) {
      for (int trial = 0; trial < 2; ++trial) {
        const std::uint64_t a = Random64(rng, 1000000000000000000ull);
        const std::uint64_t b = Random64(rng, 1000000000000000000ull);
        const CPlanes start(size.width, size.height, static_cast<std::uint32_t>(trial));
        CPlanes together = start, apart = start;
        Jump(together, size.width, size.height, a + b);
        Jump(apart, size.width, size.height, a);
        Jump(apart, size.width, size.height, b);
        ASSERT_TRUE(together == apart) << CodePathName(portable) << " " << size.width << " x "
                                       << size.height << ", " << a << " + " << b;
      }
    }
  }
  // The largest count the jump takes, as the sum of two halves.
  const CPlanes start(31, 17, 9);
  CPlanes together = start, apart = start;
  Jump(together, 31, 17, UINT64_MAX);
  Jump(apart, 31, 17, UINT64_MAX / 2);
  Jump(apart, 31, 17, UINT64_MAX - UINT64_MAX / 2);
  EXPECT_TRUE(together == apart);
}

// On a torus whose sides are powers of two no larger than 2^m, a shift by 2^m is the identity,
// so 2^m generations give I + I + I + I + I = I back: a jump by any n, however large, is a jump by
// n modulo 2^m, which here is counted out in single reference generations (2^m more of them, so
// that the next plane too has been written).
TEST(ParityJump, OnPowerOfTwoToriLargeCountsReduceModuloThePeriod) {
  struct {
    int width, height, period;
  } const cases[] = {{1, 1, 1}, {2, 1, 2}, {8, 8, 8}, {4, 16, 16}, {64, 32, 64}};
  std::mt19937_64 rng(77);
  for (const bool portable : CodePaths()) {
    const ScopedCodePath path(portable);
    for (const auto& c : cases) {
      for (int trial = 0; trial < 3; ++trial) {
        const std::uint64_t n = trial == 0 ? UINT64_MAX : Random64(rng, UINT64_MAX);
        const CPlanes start(c.width, c.height, static_cast<std::uint32_t>(trial + 100));
        CPlanes jumped = start, stepped = start;
        Jump(jumped, c.width, c.height, n);
        const std::uint64_t period = static_cast<std::uint64_t>(c.period);
        for (std::uint64_t k = 0; k < n % period + period; ++k) {
          ReferenceGeneration(stepped, c.width, c.height);
        }
        ASSERT_TRUE(jumped == stepped)
            << CodePathName(portable) << " " << c.width << " x " << c.height << ", n = " << n;
      }
    }
  }
}

using CCells = std::vector<std::pair<int, int>>;

// The cells of the live area that differ from the background, in column order.
CCells Marked(const std::vector<COLORREF>& plane, int width, int height, COLORREF background) {
  CCells cells;
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      if (plane[CellIndex(x, y)] != background) cells.emplace_back(x, y);
    }
  }
  return cells;
}

// A single cell at generation 2^k: itself and four copies 2^k cells away along the axes, the
// distances taken modulo the live size. Where twice the distance is the side, the two copies on
// that axis fall on one cell and cancel; where the distance is a whole side, both copies fall
// on the cell itself, and with it make three that cancel to one.
TEST(ParityJump, ASingleCellAtAPowerOfTwoIsFiveCellsThatFarApart) {
  struct {
    int width, height, x, y, k;
    CCells expected;
  } const cases[] = {
      {372, 297, 100, 50, 0, {{99, 50}, {100, 49}, {100, 50}, {100, 51}, {101, 50}}},
      {372, 297, 100, 50, 5, {{68, 50}, {100, 18}, {100, 50}, {100, 82}, {132, 50}}},
      {372, 297, 180, 140, 7, {{52, 140}, {180, 12}, {180, 140}, {180, 268}, {308, 140}}},
      // Across both edges of the torus.
      {372, 297, 1, 2, 3, {{1, 2}, {1, 10}, {1, 291}, {9, 2}, {365, 2}}},
      // 2^6 = 64 is 4 modulo 12 and 2 modulo 31.
      {12, 31, 5, 10, 6, {{1, 10}, {5, 8}, {5, 10}, {5, 12}, {9, 10}}},
      // Twice 4 is the width 8: left and right cancel.
      {8, 20, 3, 9, 2, {{3, 5}, {3, 9}, {3, 13}}},
      {20, 8, 9, 3, 2, {{5, 3}, {9, 3}, {13, 3}}},
      {8, 8, 3, 3, 2, {{3, 3}}},
      // 2^3 is the whole side of 8 x 8.
      {8, 8, 3, 3, 3, {{3, 3}}},
      {1, 1, 0, 0, 40, {{0, 0}}},
  };
  const COLORREF background = 0xFFFFFFu, colour = 0x00FF00u;
  for (const bool portable : CodePaths()) {
    const ScopedCodePath path(portable);
    for (const auto& c : cases) {
      CPlanes p(0, 0, 0);
      for (int x = 0; x < c.width; ++x) {
        for (int y = 0; y < c.height; ++y) p.cur[CellIndex(x, y)] = background;
      }
      p.cur[CellIndex(c.x, c.y)] = colour;
      Jump(p, c.width, c.height, std::uint64_t{1} << c.k);
      EXPECT_EQ(Marked(p.cur, c.width, c.height, background), c.expected)
          << CodePathName(portable) << " " << c.width << " x " << c.height << ", k = " << c.k;
      for (const auto& [x, y] : c.expected) EXPECT_EQ(p.cur[CellIndex(x, y)], colour);
      EXPECT_TRUE(p.next == p.cur);
    }
  }
}

void RecordPosition(void* target, int, int pos) {
  static_cast<std::vector<int>*>(target)->push_back(pos);
}

// Whatever the number of sweeps, the bar runs once through the positions of one generation's
// compute and copy phases, each once and in order, the last at the last sweep's last column.
TEST(ParityJump, SetsEachProgressPositionOfTwoPhasesOnceInOrder) {
  struct {
    int width, height;
    std::uint64_t n;
  } const cases[] = {{7, 4, 1},
                     {7, 4, 3},
                     {7, 4, (std::uint64_t{1} << 59) - 1},
                     {1, 3, 1},
                     {1, 3, UINT64_MAX},
                     {2, 2, 5},
                     {372, 297, 1},
                     {372, 297, (std::uint64_t{1} << 59) - 1}};
  for (const auto& c : cases) {
    CPlanes p(c.width, c.height, 3);
    std::vector<int> positions;
    ParityJump(p.cur.data(), p.next.data(), c.width, c.height, c.n,
               CProgressSink(RecordPosition, &positions, 0));
    std::vector<int> expected(2 * static_cast<std::size_t>(c.width));
    for (std::size_t k = 0; k < expected.size(); ++k) expected[k] = static_cast<int>(k);
    EXPECT_EQ(positions, expected) << c.width << " x " << c.height << ", n = " << c.n;
  }
}

}  // namespace
