// The generation kernel. Each column of the next plane is computed from three columns of the
// current one, the rows above and below wrapping only in the first and last row, which are done
// apart from the rest. The copy back is fused into the same pass: once column x of the next
// plane is computed, column x - 1 of the current plane is read by nobody any more, so it is
// overwritten while its new values are still in the first-level cache. Column 0 is the exception,
// since the last column reads it for the wrap; it is copied at the end.
#include "core/parity_kernel.h"

#include <cstring>

#include "core/cell_grid.h"
#include "core/progress_convention.h"
#include "cpu/cpu_features.h"

namespace {

#define MOTTLE_ALWAYS_INLINE inline __attribute__((always_inline))

// Rows 0 to height - 1 of one column of the next plane from its centre, left and right columns
// (the same column where the live width is 1 or 2).
MOTTLE_ALWAYS_INLINE void ComputeColumn(const COLORREF* __restrict c, const COLORREF* __restrict l,
                                        const COLORREF* __restrict r, COLORREF* __restrict out,
                                        int height) {
  const int last = height - 1;
  if (height == 1) {
    // The cell is its own neighbour above and below.
    out[0] = ParityOf(c[0], l[0], c[0], r[0], c[0]);
    return;
  }
  out[0] = ParityOf(c[0], l[0], c[1], r[0], c[last]);
  for (int y = 1; y < last; ++y) out[y] = c[y] ^ c[y - 1] ^ c[y + 1] ^ l[y] ^ r[y];
  out[last] = ParityOf(c[last], l[last], c[0], r[last], c[last - 1]);
}

MOTTLE_ALWAYS_INLINE void CopyColumn(const COLORREF* next, COLORREF* cur, int x, int height) {
  std::memcpy(cur + CellIndex(x, 0), next + CellIndex(x, 0),
              static_cast<std::size_t>(height) * sizeof(COLORREF));
}

// The copy phase's positions follow the compute phase's, all of them, though most columns were
// copied during the compute: the bar's course stays the same whatever the kernel does inside.
MOTTLE_ALWAYS_INLINE void Generation(COLORREF* cur, COLORREF* next, int width, int height,
                                     const CProgressSink& progress) {
  for (int x = 0; x < width; ++x) {
    progress.SetPos(ProgressPosition(ProgressPhase::Compute, width, x));
    if (height <= 0) continue;
    const int leftX = x == 0 ? width - 1 : x - 1;
    const int rightX = x + 1 == width ? 0 : x + 1;
    ComputeColumn(cur + CellIndex(x, 0), cur + CellIndex(leftX, 0), cur + CellIndex(rightX, 0),
                  next + CellIndex(x, 0), height);
    // Column x - 1 was last read just now, as the left neighbour of column x.
    if (x >= 2) CopyColumn(next, cur, x - 1, height);
  }
  if (width > 0 && height > 0) {
    if (width > 1) CopyColumn(next, cur, width - 1, height);
    CopyColumn(next, cur, 0, height);
  }
  for (int x = 0; x < width; ++x) {
    progress.SetPos(ProgressPosition(ProgressPhase::Copy, width, x));
  }
}

void GenerationPortable(COLORREF* cur, COLORREF* next, int width, int height,
                        const CProgressSink& progress) {
  Generation(cur, next, width, height, progress);
}

#if MOTTLE_HAVE_AVX2_PATHS
// The same code compiled for AVX2: the interior loop becomes eight cells per instruction.
__attribute__((target("avx2"))) void GenerationAvx2(COLORREF* cur, COLORREF* next, int width,
                                                    int height, const CProgressSink& progress) {
  Generation(cur, next, width, height, progress);
}
#endif

}  // namespace

void ParityGeneration(COLORREF* cur, COLORREF* next, int width, int height,
                      const CProgressSink& progress) {
#if MOTTLE_HAVE_AVX2_PATHS
  if (UseAvx2Paths()) {
    GenerationAvx2(cur, next, width, height, progress);
    return;
  }
#endif
  GenerationPortable(cur, next, width, height, progress);
}
