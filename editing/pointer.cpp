// The pointer over the picture area: the cell read-out, painting with the left button and
// panning with the right. Painting and panning take the field lock, so they interleave with a
// running job one cell or one pan at a time.
#include <cassert>
#include <cstdio>

#include "shell/automaton_dlg.h"

void CAutomatonDlg::OnMouseMove(UINT, CPoint point) {
  if (!m_picture.PtInRect(point)) {
    m_dragging = 0;
    m_painting = 0;
    m_coordLabel.SetWindowText("(?;?)");
    return;
  }
  const int column = m_viewX + (point.x - m_picture.left) / m_zoom;
  const int row = m_viewY + (point.y - m_picture.top) / m_zoom;
  char text[40];
  const int length = std::snprintf(text, sizeof text, "(%d;%d)%s", column, row,
                                   m_dragging ? "Drag" : "");
  m_coordLabel.SetWindowText(std::string_view(text, static_cast<std::size_t>(length)));
  if (m_painting) PaintCellAt(point.x, point.y);
}

void CAutomatonDlg::OnLButtonDown(UINT, CPoint point) {
  UpdateData(true);
  m_painting = 1;
  if (m_picture.PtInRect(point)) PaintCellAt(point.x, point.y);
}

void CAutomatonDlg::OnLButtonUp(UINT, CPoint) { m_painting = 0; }

void CAutomatonDlg::PaintCellAt(int x, int y) {
  const auto i = static_cast<std::uint16_t>((x - m_picture.left) / m_zoom);
  const auto j = static_cast<std::uint16_t>((y - m_picture.top) / m_zoom);
  const COLORREF pen = PenColour();
  {
    std::scoped_lock lock(m_fieldLock);
    assert(m_viewX + i < m_width && m_viewY + j < m_height);
    m_cells[CellIndex(m_viewX + i, m_viewY + j)] = pen;
    DrawCell(i, j, pen);
    m_shown.PublishIfDue(m_backBitmap);
  }
  Invalidate(false);
}

void CAutomatonDlg::OnRButtonDown(UINT, CPoint point) {
  m_dragStart = point;
  m_dragging = 1;
}

void CAutomatonDlg::OnRButtonUp(UINT, CPoint point) {
  m_dragging = 0;
  std::scoped_lock lock(m_fieldLock);
  m_viewX += (m_dragStart.x - point.x) / m_zoom;
  m_viewY += (m_dragStart.y - point.y) / m_zoom;
  ClampView();
  RedrawView();
}
