// The column kernel. The left and right neighbour columns are found once per column; the rows
// above and below wrap only in the first and last row, which are done apart from the rest.
#include "core/parity_kernel.h"

#include <cstring>

#include "core/cell_grid.h"
#include "core/progress_convention.h"

namespace {

// Cells 1 to height - 2 of one column, five plain loads per cell.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(MOTTLE_NO_CLONES)
__attribute__((target_clones("avx2", "default")))
#endif
void InteriorColumn(const COLORREF* __restrict c, const COLORREF* __restrict l,
                    const COLORREF* __restrict r, COLORREF* __restrict out, int height) {
  for (int y = 1; y < height - 1; ++y) {
    out[y] = c[y] ^ c[y - 1] ^ c[y + 1] ^ l[y] ^ r[y];
  }
}

}  // namespace

void ComputeParityColumn(const COLORREF* cur, COLORREF* next, int x, int width, int height) {
  if (width <= 0 || height <= 0) return;
  const int leftX = x == 0 ? width - 1 : x - 1;
  const int rightX = x + 1 == width ? 0 : x + 1;
  const COLORREF* c = cur + CellIndex(x, 0);
  const COLORREF* l = cur + CellIndex(leftX, 0);
  const COLORREF* r = cur + CellIndex(rightX, 0);
  COLORREF* out = next + CellIndex(x, 0);
  const int last = height - 1;
  if (height == 1) {
    // The cell is its own neighbour above and below.
    out[0] = ParityOf(c[0], l[0], c[0], r[0], c[0]);
    return;
  }
  out[0] = ParityOf(c[0], l[0], c[1], r[0], c[last]);
  InteriorColumn(c, l, r, out, height);
  out[last] = ParityOf(c[last], l[last], c[0], r[last], c[last - 1]);
}

void CopyLiveColumn(const COLORREF* from, COLORREF* to, int x, int height) {
  if (height <= 0) return;
  std::memcpy(to + CellIndex(x, 0), from + CellIndex(x, 0),
              static_cast<std::size_t>(height) * sizeof(COLORREF));
}

void ParityGeneration(COLORREF* cur, COLORREF* next, int width, int height,
                      const CProgressSink& progress) {
  for (int x = 0; x < width; ++x) {
    progress.SetPos(ProgressPosition(ProgressPhase::Compute, width, x));
    ComputeParityColumn(cur, next, x, width, height);
  }
  for (int x = 0; x < width; ++x) {
    progress.SetPos(ProgressPosition(ProgressPhase::Copy, width, x));
    CopyLiveColumn(next, cur, x, height);
  }
}
