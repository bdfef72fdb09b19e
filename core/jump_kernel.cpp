// The jump kernel. A sweep at distances dx and dy reads, for each column, the column itself and
// the columns dx to either side, so it cannot write over the plane it reads: the sweeps go back
// and forth between the two planes, and one copy at the end leaves the result in both. Within a
// column the cells dy above and below wrap at the live height only on either side of two fixed
// rows, so each column splits into at most three runs with fixed offsets and no wrap inside,
// which the compiler vectorises.
#include "core/jump_kernel.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/cell_grid.h"
#include "core/parity_kernel.h"
#include "cpu/cpu_features.h"

namespace {

#define MOTTLE_JUMP_INLINE inline __attribute__((always_inline))

// The cells of one run of a column from the centre, its two side columns and the cells at fixed
// distances above and below, every pointer already moved to the run's first row.
MOTTLE_JUMP_INLINE void XorRun(const COLORREF* __restrict c, const COLORREF* __restrict l,
                               const COLORREF* __restrict r, const COLORREF* __restrict above,
                               const COLORREF* __restrict below, COLORREF* __restrict out,
                               int count) {
  for (int y = 0; y < count; ++y) out[y] = ParityOf(c[y], l[y], below[y], r[y], above[y]);
}

// Rows 0 to height - 1 of one column of the output from the centre, left and right columns,
// with the cells above and below at distance dy (0 <= dy < height). Row y's cell above, y - dy,
// wraps for y < dy; its cell below, y + dy, wraps for y >= height - dy. Between those two rows
// and the column's ends the offsets stay the same.
MOTTLE_JUMP_INLINE void SweepColumn(const COLORREF* c, const COLORREF* l, const COLORREF* r,
                                    COLORREF* out, int height, int dy) {
  const int bounds[4] = {0, std::min(dy, height - dy), std::max(dy, height - dy), height};
  for (int k = 0; k < 3; ++k) {
    const int begin = bounds[k];
    const int count = bounds[k + 1] - begin;
    if (count == 0) continue;
    const int aboveOffset = begin < dy ? height - dy : -dy;
    const int belowOffset = begin >= height - dy ? dy - height : dy;
    XorRun(c + begin, l + begin, r + begin, c + begin + aboveOffset, c + begin + belowOffset,
           out + begin, count);
  }
}

// The progress positions of a jump: every one of 0 .. 2 x width - 1 once, the sweep s of S
// taking those from s x 2w / S up to (s + 1) x 2w / S and setting each at the column where it
// falls in proportion, so a long jump moves the bar as steadily as one generation does.
class CJumpProgress {
 public:
  CJumpProgress(const CProgressSink& sink, int width, int sweeps)
      : m_sink(sink), m_width(width), m_sweeps(sweeps) {}

  void StartSweep(int sweep) {
    const std::int64_t positions = 2 * static_cast<std::int64_t>(m_width);
    m_begin = sweep * positions / m_sweeps;
    m_end = (sweep + 1) * positions / m_sweeps;
    m_next = m_begin;
  }

  // Sets the positions that fall in column x of the current sweep.
  MOTTLE_JUMP_INLINE void AtColumn(int x) {
    const std::int64_t span = m_end - m_begin;
    while (m_next < m_end && (m_next - m_begin) * m_width < (x + 1) * span) {
      m_sink.SetPos(static_cast<int>(m_next++));
    }
  }

 private:
  const CProgressSink& m_sink;
  std::int64_t m_width;
  int m_sweeps;
  std::int64_t m_begin = 0;
  std::int64_t m_end = 0;
  std::int64_t m_next = 0;
};

// One sweep from the plane in into the plane out at distances dx and dy.
MOTTLE_JUMP_INLINE void Sweep(const COLORREF* in, COLORREF* out, int width, int height, int dx,
                              int dy, CJumpProgress& progress) {
  for (int x = 0; x < width; ++x) {
    progress.AtColumn(x);
    const int leftX = x >= dx ? x - dx : x - dx + width;
    const int rightX = x + dx < width ? x + dx : x + dx - width;
    SweepColumn(in + CellIndex(x, 0), in + CellIndex(leftX, 0), in + CellIndex(rightX, 0),
                out + CellIndex(x, 0), height, dy);
  }
}

void CopyLiveArea(const COLORREF* from, COLORREF* to, int width, int height) {
  for (int x = 0; x < width; ++x) {
    std::memcpy(to + CellIndex(x, 0), from + CellIndex(x, 0),
                static_cast<std::size_t>(height) * sizeof(COLORREF));
  }
}

MOTTLE_JUMP_INLINE void Jump(COLORREF* cur, COLORREF* next, int width, int height, std::uint64_t n,
                             const CProgressSink& sink) {
  CJumpProgress progress(sink, width, std::popcount(n));
  COLORREF* in = cur;
  COLORREF* out = next;
  // 2^k modulo the width and the height, doubled from one bit to the next; both stay below
  // the size, so doubling them never overflows.
  int dx = 1 % width;
  int dy = 1 % height;
  int sweep = 0;
  for (int k = 0; k < 64; ++k) {
    if ((n >> k) & 1) {
      progress.StartSweep(sweep++);
      Sweep(in, out, width, height, dx, dy, progress);
      std::swap(in, out);
    }
    dx = static_cast<int>(2 * static_cast<std::int64_t>(dx) % width);
    dy = static_cast<int>(2 * static_cast<std::int64_t>(dy) % height);
  }
  // The last sweep's result is in the plane in; the other plane holds the one before.
  CopyLiveArea(in, out, width, height);
}

void JumpPortable(COLORREF* cur, COLORREF* next, int width, int height, std::uint64_t n,
                  const CProgressSink& progress) {
  Jump(cur, next, width, height, n, progress);
}

#if MOTTLE_HAVE_AVX2_PATHS
// The same code compiled for AVX2: each run becomes eight cells per instruction.
__attribute__((target("avx2"))) void JumpAvx2(COLORREF* cur, COLORREF* next, int width, int height,
                                              std::uint64_t n, const CProgressSink& progress) {
  Jump(cur, next, width, height, n, progress);
}
#endif

}  // namespace

void ParityJump(COLORREF* cur, COLORREF* next, int width, int height, std::uint64_t n,
                const CProgressSink& progress) {
  if (n == 0 || width <= 0 || height <= 0) return;
#if MOTTLE_HAVE_AVX2_PATHS
  if (UseAvx2Paths()) {
    JumpAvx2(cur, next, width, height, n, progress);
    return;
  }
#endif
  JumpPortable(cur, next, width, height, n, progress);
}
