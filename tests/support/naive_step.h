// The five-cell parity rule exactly as it reads: every neighbour looked up through a wrap.
// Slow on purpose; tests check the fast step against it and benchmarks measure the gap.
#pragma once

#include "core/cell_grid.h"

inline int NaiveWrap(int a, int size) {
  return ((a % size) + size) % size;
}

inline void NaiveParityStep(const COLORREF* cur, COLORREF* next, int width, int height) {
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      next[CellIndex(x, y)] = cur[CellIndex(x, y)] ^ cur[CellIndex(NaiveWrap(x - 1, width), y)] ^
                              cur[CellIndex(x, NaiveWrap(y + 1, height))] ^
                              cur[CellIndex(NaiveWrap(x + 1, width), y)] ^
                              cur[CellIndex(x, NaiveWrap(y - 1, height))];
    }
  }
}
