// The pen colour, its chooser and Fill. The three bytes are read from their fields by the data
// exchange whenever a command needs the pen.
#include <algorithm>

#include "platform/window_backend.h"
#include "shell/automaton_dlg.h"

COLORREF CAutomatonDlg::PenColour() const { return RGB(m_penR, m_penG, m_penB); }

void CAutomatonDlg::OnColor() {
  UpdateData(true);
  const std::optional<COLORREF> chosen = Backend()->ChooseColor(PenColour());
  if (!chosen) return;
  m_penR = GetRValue(*chosen);
  m_penG = GetGValue(*chosen);
  m_penB = GetBValue(*chosen);
  UpdateData(false);
}

void CAutomatonDlg::OnFill() {
  UpdateData(true);
  const COLORREF pen = PenColour();
  std::scoped_lock lock(m_fieldLock);
  std::fill(m_cells, m_cells + GRID_CELLS, pen);
  RedrawView();
}
