// The window's side of the redraw: the visible cells go into the back buffer at the current zoom
// and origin (display/render_cells.h draws them), the origin stays inside the live area, and
// single cells are drawn as the pointer paints them.
#include <algorithm>

#include "core/cell_grid.h"
#include "display/render_cells.h"
#include "shell/automaton_dlg.h"
#include "shell/resource_ids.h"

int CAutomatonDlg::VisibleColumns() const {
  return VisibleCount(m_width, m_zoom);
}
int CAutomatonDlg::VisibleRows() const {
  return VisibleCount(m_height, m_zoom);
}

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

CProgressSink CAutomatonDlg::ProgressSink() {
  return m_progress.IsCreated() ? CProgressSink(Backend(), IDC_PROGRESS) : CProgressSink();
}

void CAutomatonDlg::DrawVisibleCells() {
  CBitmap* bitmap = m_backDC.GetSelectedBitmap();
  const CellView view{m_cells, m_width, m_height, m_zoom, m_viewX, m_viewY};
  const PixelTarget target = bitmap == nullptr
                                 ? PixelTarget{nullptr, 0, 0, 0, 0}
                                 : PixelTarget{bitmap->Bits(), bitmap->Width(), bitmap->Width(),
                                               bitmap->Height(), m_gridBrush.Colour()};
  RenderVisibleCells(view, target, ProgressSink());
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
