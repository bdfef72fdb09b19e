// The redraw as it was written before it was tuned, kept to check the tuned one against and to
// measure it by: cell by cell with the drawing context, as DrawCell draws, and in tiles of
// sixteen pixel columns with scalar copies. Both set the same progress positions.
#pragma once

#include <algorithm>
#include <cstddef>

#include "core/cell_grid.h"
#include "core/progress_convention.h"
#include "display/render_cells.h"
#include "platform/gdi.h"

// White over the live size, then every visible cell's square and, above zoom 5, its frame one
// pixel wider and taller, clipped at the bitmap's edge.
inline void ReferenceRenderCellByCell(const CellView& view, CBitmap& bitmap, COLORREF gridColour,
                                      const CProgressSink& progress) {
  CDC dc;
  dc.SelectObject(&bitmap);
  CBrush grid;
  grid.CreateSolidBrush(gridColour);
  dc.FillSolidRect(0, 0, view.width, view.height, CELL_WHITE);
  const int z = view.zoom;
  const int columns = VisibleCount(view.width, z);
  const int rows = VisibleCount(view.height, z);
  for (int i = 0; i < columns; ++i) {
    progress.SetPos(ProgressPosition(ProgressPhase::Redraw, view.width, i * z));
    const COLORREF* column = view.cells + CellIndex(view.viewX + i, view.viewY);
    for (int j = 0; j < rows; ++j) {
      if (z == 1) {
        dc.SetPixel(i, j, column[j]);
        continue;
      }
      dc.FillSolidRect(i * z, j * z, z, z, column[j]);
      if (z > 5) dc.FrameRect(CRect{i * z, j * z, (i + 1) * z + 1, (j + 1) * z + 1}, &grid);
    }
  }
}

// The same picture a tile of visible columns at a time, each column read downwards and whole
// pixel rows written. Progress is anything with SetPos(int), as for the step's reference.
template <class Progress>
void ReferenceRenderInTiles(const CellView& view, const PixelTarget& target,
                            const Progress& progress) {
  constexpr int TILE_PIXELS = 16;
  const int z = view.zoom;
  const bool grid = z > 5;
  const COLORREF line = target.gridColour;
  const int columns = VisibleCount(view.width, z);
  const int perTile = std::max(1, TILE_PIXELS / z);
  const COLORREF* cells[TILE_PIXELS];
  for (int i0 = 0; i0 < columns; i0 += perTile) {
    const int n = std::min(perTile, columns - i0);
    for (int k = 0; k < n; ++k) {
      progress.SetPos(ProgressPosition(ProgressPhase::Redraw, view.width, (i0 + k) * z));
      cells[k] = view.cells + CellIndex(view.viewX + i0 + k, view.viewY);
    }
    const int left = i0 * z;
    const int right = std::min((i0 + n) * z, view.width);
    if (z == 1) {
      for (int y = 0; y < view.height; ++y) {
        COLORREF* row = target.bits + static_cast<std::size_t>(y) * target.stride + left;
        for (int k = 0; k < n; ++k) row[k] = cells[k][y];
      }
      continue;
    }
    for (int y = 0; y < view.height; ++y) {
      COLORREF* row = target.bits + static_cast<std::size_t>(y) * target.stride;
      if (grid && y % z == 0) {
        std::fill(row + left, row + right, line);
        continue;
      }
      const int j = y / z;
      for (int k = 0; k < n; ++k) {
        int x = left + k * z;
        const int end = std::min(x + z, right);
        if (grid) row[x++] = line;
        std::fill(row + x, row + end, cells[k][j]);
      }
    }
  }
}
