// The redraw, a tile of visible columns at a time: each column is read downwards and whole
// pixel rows are written, so both the plane and the back buffer are walked in memory order.
#include "display/render_cells.h"

#include <algorithm>
#include <cstddef>

#include "core/cell_grid.h"
#include "core/progress_convention.h"

namespace {

// A tile is this many pixels wide: one cache line of a back-buffer row.
constexpr int TILE_PIXELS = 16;

void ReportColumns(const CellView& view, const CProgressSink& progress) {
  const int columns = VisibleCount(view.width, view.zoom);
  for (int i = 0; i < columns; ++i) {
    progress.SetPos(ProgressPosition(ProgressPhase::Redraw, view.width, i * view.zoom));
  }
}

}  // namespace

void RenderVisibleCells(const CellView& view, const PixelTarget& target,
                        const CProgressSink& progress) {
  if (target.bits == nullptr || target.width < view.width || target.height < view.height) {
    ReportColumns(view, progress);
    return;
  }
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
