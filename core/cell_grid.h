// The capacity of the cell planes and the layout of a cell inside one: column-major, so the
// cells of one column lie next to each other and column x + 1 starts GRID_MAX_Y cells later.
#pragma once

#include <cstddef>

#include "platform/afx_types.h"

constexpr int GRID_MAX_X = 380;
constexpr int GRID_MAX_Y = 310;
constexpr int GRID_CELLS = GRID_MAX_X * GRID_MAX_Y;
static_assert(GRID_CELLS == 117800);

constexpr COLORREF CELL_WHITE = 0xFFFFFF;

constexpr std::size_t CellIndex(int x, int y) {
  return static_cast<std::size_t>(x) * GRID_MAX_Y + static_cast<std::size_t>(y);
}
