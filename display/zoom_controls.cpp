// The "+" and "-" buttons: one zoom step between 1 and 40, a press at a limit ignored.
#include <charconv>

#include "shell/automaton_dlg.h"
#include "shell/resource_ids.h"

namespace {

constexpr int ZOOM_MIN = 1;
constexpr int ZOOM_MAX = 40;

void ShowZoom(CAutomatonDlg& dlg) REQUIRES(dlg.m_fieldLock) {
  char text[8] = "x";
  const auto end = std::to_chars(text + 1, text + sizeof text, int{dlg.m_zoom}).ptr;
  dlg.SetDlgItemText(IDC_ZOOM, std::string_view(text, static_cast<std::size_t>(end - text)));
}

}  // namespace

void CAutomatonDlg::OnZoomIn() {
  // Held to the end, so whoever takes the lock next finds the zoom and the origin already matched.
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
  // At zoom 1 the step would give 0, which the view arithmetic cannot divide by.
  if (m_zoom - 1 < ZOOM_MIN) {
    m_zoom = ZOOM_MIN;
    return;
  }
  --m_zoom;
  // A smaller zoom shows more cells, so an origin near the far edge must be clamped before the
  // redraw.
  ClampView();
  ShowZoom(*this);
  RedrawView();
}
