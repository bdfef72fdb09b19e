// Drawing the visible cells into the back buffer at the current zoom and origin, keeping the
// origin inside the live area, and the progress bar's last third during a redraw.
#include <algorithm>

#include "core/cell_grid.h"
#include "core/progress_convention.h"
#include "shell/automaton_dlg.h"

int CAutomatonDlg::VisibleColumns() const { return (m_width + m_zoom - 1) / m_zoom; }
int CAutomatonDlg::VisibleRows() const { return (m_height + m_zoom - 1) / m_zoom; }

void CAutomatonDlg::DrawCell(int i, int j, COLORREF colour) {
  const int z = m_zoom;
  if (z == 1) {
    m_backDC.SetPixel(i, j, colour);
    return;
  }
  m_backDC.FillSolidRect(i * z, j * z, z, z, colour);
  if (z > 5) {
    // One pixel wider and taller than the cell: the right and bottom lines lie on the next
    // cells' first column and row, so neighbouring cells share their grid lines.
    m_backDC.FrameRect(CRect{i * z, j * z, (i + 1) * z + 1, (j + 1) * z + 1}, &m_gridBrush);
  }
}

namespace {

// A tile is this many pixels wide: one cache line of a back-buffer row.
constexpr int TILE_PIXELS = 16;

}  // namespace

// The picture cell by cell, as DrawCell draws it, ends as: each cell's square in its colour
// and, above zoom 5, a grid line on every multiple of the zoom; the last column and row are cut
// at the buffer's edge, and the cells cover the white ground entirely. This draws that result
// a tile of visible columns at a time, reading each column downwards and writing whole pixel
// rows. The progress positions are the same, one per visible column in order.
void CAutomatonDlg::DrawCellsInTiles() {
  CBitmap* bitmap = m_backDC.GetSelectedBitmap();
  if (bitmap == nullptr || bitmap->Width() < m_width || bitmap->Height() < m_height) {
    DrawCellsOneByOne();
    return;
  }
  const int z = m_zoom;
  const bool grid = z > 5;
  const COLORREF line = m_gridBrush.Colour();
  const int stride = bitmap->Width();
  const int columns = VisibleColumns();
  const int perTile = std::max(1, TILE_PIXELS / z);
  const COLORREF* cells[TILE_PIXELS];
  for (int i0 = 0; i0 < columns; i0 += perTile) {
    const int n = std::min(perTile, columns - i0);
    for (int k = 0; k < n; ++k) {
      m_progress.SetPos(ProgressPosition(ProgressPhase::Redraw, m_width, (i0 + k) * z));
      cells[k] = m_cells + CellIndex(m_viewX + i0 + k, m_viewY);
    }
    const int left = i0 * z;
    const int right = std::min((i0 + n) * z, static_cast<int>(m_width));
    if (z == 1) {
      for (int y = 0; y < m_height; ++y) {
        COLORREF* row = bitmap->Bits() + static_cast<std::size_t>(y) * stride + left;
        for (int k = 0; k < n; ++k) row[k] = cells[k][y];
      }
      continue;
    }
    for (int y = 0; y < m_height; ++y) {
      COLORREF* row = bitmap->Bits() + static_cast<std::size_t>(y) * stride;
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

void CAutomatonDlg::DrawCellsOneByOne() {
  m_backDC.FillSolidRect(0, 0, m_width, m_height, CELL_WHITE);
  const int columns = VisibleColumns();
  const int rows = VisibleRows();
  for (int i = 0; i < columns; ++i) {
    m_progress.SetPos(ProgressPosition(ProgressPhase::Redraw, m_width, i * m_zoom));
    const COLORREF* column = m_cells + CellIndex(m_viewX + i, m_viewY);
    for (int j = 0; j < rows; ++j) DrawCell(i, j, column[j]);
  }
}

void CAutomatonDlg::DrawVisibleCells() {
  DrawCellsInTiles();
  Invalidate(false);
}

void CAutomatonDlg::RedrawView() {
  DrawVisibleCells();
  m_shown.PublishIfDue(m_backBitmap);
  m_progress.SetPos(0);
}

void CAutomatonDlg::ShowLastFrame() {
  {
    CTicketLock lock(m_fieldLock);
    m_shown.PublishPending(m_backBitmap);
  }
  Invalidate(false);
}

void CAutomatonDlg::ClampView() {
  const int columns = VisibleColumns();
  const int rows = VisibleRows();
  if (m_viewX < 0) m_viewX = 0;
  if (m_viewX > m_width - columns) m_viewX = m_width - columns;
  if (m_viewY < 0) m_viewY = 0;
  if (m_viewY > m_height - rows) m_viewY = m_height - rows;
}
