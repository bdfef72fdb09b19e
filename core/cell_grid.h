// The capacity of the cell planes and the layout of a cell inside one: column-major, so the
// cells of one column lie next to each other and column x + 1 starts GRID_MAX_Y cells later.
#pragma once

#include <algorithm>
#include <cstddef>

#include "core/cell_colour.h"

constexpr int GRID_MAX_X = 380;
constexpr int GRID_MAX_Y = 310;
constexpr int GRID_CELLS = GRID_MAX_X * GRID_MAX_Y;
static_assert(GRID_CELLS == 117800);

constexpr COLORREF CELL_WHITE = 0xFFFFFF;

constexpr std::size_t CellIndex(int x, int y) {
  return static_cast<std::size_t>(x) * GRID_MAX_Y + static_cast<std::size_t>(y);
}

// A coordinate wrapped onto 0 .. size - 1 of a torus of that size; for the one step beyond
// either edge it is a single comparison.
constexpr int WrapCoordinate(int a, int size) {
  if (a < 0) a += size;
  if (a < size) return a;
  return a % size;
}

// Every cell of a plane, live or not, set to one colour.
inline void FillPlane(COLORREF* plane, COLORREF colour) {
  std::fill(plane, plane + GRID_CELLS, colour);
}
