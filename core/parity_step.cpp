// One generation: the compute and copy phases column by column with the progress bar
// following, then the redraw and the count. The whole generation holds the field lock, so a
// cell painted meanwhile lands either before the step reads the plane or after it wrote it.
#include <charconv>

#include "core/parity_kernel.h"
#include "core/progress_convention.h"
#include "shell/automaton_dlg.h"
#include "shell/resource_ids.h"

void CAutomatonDlg::Step() {
  CTicketLock lock(m_fieldLock);
  const int width = m_width;
  const int height = m_height;
  for (std::uint16_t x = 0; x < m_width; ++x) {
    m_progress.SetPos(ProgressPosition(ProgressPhase::Compute, width, x));
    ComputeParityColumn(m_cells, m_next, x, width, height);
  }
  for (std::uint16_t x = 0; x < m_width; ++x) {
    m_progress.SetPos(ProgressPosition(ProgressPhase::Copy, width, x));
    CopyLiveColumn(m_next, m_cells, x, height);
  }
  DrawVisibleCells();
  // Auto may step faster than any screen shows; the job publishes the last frame at its end.
  m_shown.PublishIfDue(m_backBitmap);
  ++m_generation;
  char text[24];
  const auto end = std::to_chars(text, text + sizeof text, m_generation).ptr;
  SetDlgItemText(IDC_GENERATION, std::string_view(text, static_cast<std::size_t>(end - text)));
  m_progress.SetPos(0);
}
