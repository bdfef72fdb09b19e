// The torus wrap at the live size and the clearing of the current plane.
#include <algorithm>

#include "shell/automaton_dlg.h"

int CAutomatonDlg::WrapX(int a) const {
  const int w = m_width;
  if (a < 0) a += w;
  if (a < w) return a;
  return a % w;
}

int CAutomatonDlg::WrapY(int a) const {
  const int h = m_height;
  if (a < 0) a += h;
  if (a < h) return a;
  return a % h;
}

void CAutomatonDlg::ClearCells() { std::fill(m_cells, m_cells + GRID_CELLS, CELL_WHITE); }
