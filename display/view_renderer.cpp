// Drawing the visible cells into the back buffer at the current zoom and origin, keeping the
// origin inside the live area, and the progress bar's last third during a redraw.
#include <algorithm>

#include "core/cell_grid.h"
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

// Columns drawn together at zoom 1: a row of this many pixels is one cache line.
constexpr int TILE_COLUMNS = 16;

}  // namespace

// At zoom 1 every pixel of the back buffer is one cell, so the white ground is covered
// entirely. The cells are copied a tile of columns at a time, reading each column downwards
// and writing whole pixel rows; the progress positions are the same as column by column.
void CAutomatonDlg::DrawCellsAtZoomOne() {
  CBitmap* bitmap = m_backDC.GetSelectedBitmap();
  if (bitmap == nullptr || bitmap->Width() < m_width || bitmap->Height() < m_height) {
    DrawCellsOneByOne();
    return;
  }
  const int stride = bitmap->Width();
  for (int i0 = 0; i0 < m_width; i0 += TILE_COLUMNS) {
    const int n = std::min(TILE_COLUMNS, m_width - i0);
    const COLORREF* columns[TILE_COLUMNS];
    for (int k = 0; k < n; ++k) {
      m_progress.SetPos(2 * m_width + i0 + k);
      columns[k] = m_cells + CellIndex(m_viewX + i0 + k, m_viewY);
    }
    for (int j = 0; j < m_height; ++j) {
      COLORREF* row = bitmap->Bits() + static_cast<std::size_t>(j) * stride + i0;
      for (int k = 0; k < n; ++k) row[k] = columns[k][j];
    }
  }
}

void CAutomatonDlg::DrawCellsOneByOne() {
  m_backDC.FillSolidRect(0, 0, m_width, m_height, CELL_WHITE);
  const int columns = VisibleColumns();
  const int rows = VisibleRows();
  for (int i = 0; i < columns; ++i) {
    m_progress.SetPos(2 * m_width + i * m_zoom);
    const COLORREF* column = m_cells + CellIndex(m_viewX + i, m_viewY);
    for (int j = 0; j < rows; ++j) DrawCell(i, j, column[j]);
  }
}

void CAutomatonDlg::DrawVisibleCells() {
  if (m_zoom == 1) {
    DrawCellsAtZoomOne();
  } else {
    DrawCellsOneByOne();
  }
  Invalidate(false);
}

void CAutomatonDlg::RedrawView() {
  DrawVisibleCells();
  m_shown.Publish(m_backBitmap);
  m_progress.SetPos(0);
}

void CAutomatonDlg::ShowLastFrame() {
  {
    std::scoped_lock lock(m_fieldLock);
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
