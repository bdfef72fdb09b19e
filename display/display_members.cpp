// The main window's display members: the redraw of the visible cells into the back buffer at
// the current zoom and origin, single cells as the pointer paints them, the origin kept inside
// the live area, and the "+" and "-" buttons. The drawing and the arithmetic live in
// render_cells.h and viewport.h.
#include "core/cell_grid.h"
#include "display/backend_progress.h"
#include "display/render_cells.h"
#include "display/viewport.h"
#include "shell/automaton_dlg.h"
#include "shell/resource_ids.h"

int CAutomatonDlg::VisibleColumns() const {
  return VisibleCount(m_width, m_zoom);
}
int CAutomatonDlg::VisibleRows() const {
  return VisibleCount(m_height, m_zoom);
}

void CAutomatonDlg::DrawCell(int i, int j, COLORREF colour) {
  DrawSingleCell(m_backDC, m_gridBrush, m_zoom, i, j, colour);
}

CProgressSink CAutomatonDlg::ProgressSink() {
  return m_progress.IsCreated() ? BackendProgressSink(Backend(), IDC_PROGRESS) : CProgressSink();
}

void CAutomatonDlg::DrawVisibleCells() {
  CBitmap* bitmap = m_backDC.GetSelectedBitmap();
  const CellView view{m_cells, m_width, m_height, m_zoom, m_viewX, m_viewY};
  const PixelTarget target = bitmap == nullptr
                                 ? PixelTarget{nullptr, 0, 0, 0, 0}
                                 : PixelTarget{bitmap->Bits(), bitmap->Width(), bitmap->Width(),
                                               bitmap->Height(), m_gridBrush.Colour()};
  RenderVisibleCells(view, target, ProgressSink());
  m_backBufferBehind = false;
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
    if (m_backBufferBehind) {
      DrawVisibleCells();
      m_shown.Publish(m_backBitmap);
      m_progress.SetPos(0);
    } else {
      m_shown.PublishPending(m_backBitmap);
    }
  }
  Invalidate(false);
}

void CAutomatonDlg::ClampView() {
  m_viewX = ClampOrigin(m_viewX, m_width, VisibleColumns());
  m_viewY = ClampOrigin(m_viewY, m_height, VisibleRows());
}

namespace {

void ShowZoom(CAutomatonDlg& dlg) REQUIRES(dlg.m_fieldLock) {
  char text[ZOOM_TEXT_CAPACITY];
  dlg.SetDlgItemText(IDC_ZOOM, ZoomText(text, dlg.m_zoom));
}

}  // namespace

// A press at a limit changes nothing and redraws nothing.
void CAutomatonDlg::OnZoomIn() {
  CTicketLock lock(m_fieldLock);
  if (m_zoom + 1 > ZOOM_MAX) {
    m_zoom = ZOOM_MAX;
    return;
  }
  ++m_zoom;
  ClampView();
  ShowZoom(*this);
  RedrawView();
}

void CAutomatonDlg::OnZoomOut() {
  CTicketLock lock(m_fieldLock);
  if (m_zoom - 1 < ZOOM_MIN) {
    m_zoom = ZOOM_MIN;
    return;
  }
  --m_zoom;
  ClampView();
  ShowZoom(*this);
  RedrawView();
}
