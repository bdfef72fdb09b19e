// The generation as it was written before the copy was fused into the compute, kept to check
// the fused one against and to measure it by: a compute phase over every column, then a copy
// phase over every column, with the same progress positions.
#pragma once

#include <cstring>

#include "core/cell_grid.h"
#include "core/parity_kernel.h"
#include "core/progress_convention.h"

namespace reference {

// Cells 1 to height - 2 of one column, five plain loads per cell, vectorised by the compiler
// for AVX2 where the processor has it.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(_WIN32) && \
    !defined(MOTTLE_NO_CLONES)
__attribute__((target_clones("avx2", "default")))
#endif
static inline void
InteriorColumn(const COLORREF* __restrict c, const COLORREF* __restrict l,
               const COLORREF* __restrict r, COLORREF* __restrict out, int height) {
  for (int y = 1; y < height - 1; ++y) out[y] = c[y] ^ c[y - 1] ^ c[y + 1] ^ l[y] ^ r[y];
}

inline void ComputeColumn(const COLORREF* cur, COLORREF* next, int x, int width, int height) {
  if (width <= 0 || height <= 0) return;
  const int leftX = x == 0 ? width - 1 : x - 1;
  const int rightX = x + 1 == width ? 0 : x + 1;
  const COLORREF* c = cur + CellIndex(x, 0);
  const COLORREF* l = cur + CellIndex(leftX, 0);
  const COLORREF* r = cur + CellIndex(rightX, 0);
  COLORREF* out = next + CellIndex(x, 0);
  const int last = height - 1;
  if (height == 1) {
    out[0] = ParityOf(c[0], l[0], c[0], r[0], c[0]);
    return;
  }
  out[0] = ParityOf(c[0], l[0], c[1], r[0], c[last]);
  InteriorColumn(c, l, r, out, height);
  out[last] = ParityOf(c[last], l[last], c[0], r[last], c[last - 1]);
}

inline void CopyColumn(const COLORREF* from, COLORREF* to, int x, int height) {
  if (height <= 0) return;
  std::memcpy(to + CellIndex(x, 0), from + CellIndex(x, 0),
              static_cast<std::size_t>(height) * sizeof(COLORREF));
}

}  // namespace reference

// Progress is anything with SetPos(int): a CProgressSink, or the window's progress bar itself as
// the step used it before.
template <class Progress>
void ReferenceTwoPhaseGeneration(COLORREF* cur, COLORREF* next, int width, int height,
                                 const Progress& progress) {
  for (int x = 0; x < width; ++x) {
    progress.SetPos(ProgressPosition(ProgressPhase::Compute, width, x));
    reference::ComputeColumn(cur, next, x, width, height);
  }
  for (int x = 0; x < width; ++x) {
    progress.SetPos(ProgressPosition(ProgressPhase::Copy, width, x));
    reference::CopyColumn(next, cur, x, height);
  }
}
