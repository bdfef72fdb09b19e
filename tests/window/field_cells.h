// The main window's cells as the window tests read and set them, under the field lock, so also
// while a job runs: the whole plane, the live cells in rows from the top, and random colours.
#pragma once

#include <cstdint>
#include <mutex>
#include <random>
#include <vector>

#include "core/cell_grid.h"
#include "tests/window/window_driver.h"

// The whole plane, the capacity beyond the live area too, as the rule steps it.
inline std::vector<COLORREF> Plane(IWindowDriver& d) {
  CAutomatonDlg& dlg = d.Dlg();
  std::scoped_lock lock(dlg.m_fieldLock);
  return std::vector<COLORREF>(dlg.m_cells, dlg.m_cells + GRID_CELLS);
}

// The live part of a plane of the window's live size, in rows from the top.
inline std::vector<COLORREF> LiveRows(IWindowDriver& d, const std::vector<COLORREF>& plane) {
  const CAutomatonDlg& dlg = d.Dlg();
  std::vector<COLORREF> cells;
  for (int j = 0; j < dlg.m_height; ++j) {
    for (int i = 0; i < dlg.m_width; ++i) cells.push_back(plane[CellIndex(i, j)]);
  }
  return cells;
}

inline std::vector<COLORREF> LiveCells(IWindowDriver& d) {
  return LiveRows(d, Plane(d));
}

// Random colours in every live cell, so that a row or column out of place shows.
inline void Scatter(IWindowDriver& d, std::uint32_t seed) {
  CAutomatonDlg& dlg = d.Dlg();
  std::mt19937 rng(seed);
  std::scoped_lock lock(dlg.m_fieldLock);
  for (int i = 0; i < dlg.m_width; ++i) {
    for (int j = 0; j < dlg.m_height; ++j) dlg.m_cells[CellIndex(i, j)] = rng() & 0xFFFFFFu;
  }
}
