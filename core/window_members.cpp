// The main window's cell-grid members, thin wrappers of cell_grid.h at the live size.
#include "core/cell_grid.h"
#include "shell/automaton_dlg.h"

// The parity step never calls these: it handles the border rows and columns apart and runs the
// interior without a wrap per cell (parity_kernel.h). They serve callers that need one cell.
int CAutomatonDlg::WrapX(int a) const {
  return WrapCoordinate(a, m_width);
}
int CAutomatonDlg::WrapY(int a) const {
  return WrapCoordinate(a, m_height);
}

void CAutomatonDlg::ClearCells() {
  FillPlane(m_cells, CELL_WHITE);
}
