// Checks of a main window's cells and back buffer that the window tests of every platform layer
// share. They read the members directly: call them while no job runs.
#pragma once

#include "core/cell_grid.h"
#include "shell/automaton_dlg.h"

// Every cell of the live area of the current plane holds this colour.
inline bool LiveAreaIs(const CAutomatonDlg& dlg, COLORREF colour) {
  for (int x = 0; x < dlg.m_width; ++x) {
    for (int y = 0; y < dlg.m_height; ++y) {
      if (dlg.m_cells[CellIndex(x, y)] != colour) return false;
    }
  }
  return true;
}

// Every pixel of the back buffer holds this colour.
inline bool BackBufferIs(const CAutomatonDlg& dlg, COLORREF colour) {
  const CBitmap& bitmap = dlg.m_backBitmap;
  if (!bitmap.IsCreated()) return false;
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      if (bitmap.GetPixel(x, y) != colour) return false;
    }
  }
  return true;
}
