// The main window's cell-grid and step members: thin wrappers of cell_grid.h at the live size,
// and one generation, which parity_kernel.h computes and copies back with the progress bar
// following, then the redraw and the count; and the jump of many generations (jump_kernel.h),
// which runs the same course. The whole generation holds the field lock, so a
// cell painted meanwhile lands either before the step reads the plane or after it wrote it.
#include <charconv>

#include "core/cell_grid.h"
#include "core/jump_kernel.h"
#include "core/parity_kernel.h"
#include "shell/automaton_dlg.h"
#include "shell/resource_ids.h"

// The parity step never calls these: it handles the border rows and columns apart and runs the
// interior without a wrap per cell (parity_kernel.h). They serve callers that need one cell.
int CAutomatonDlg::WrapX(int a) const {
  return WrapCoordinate(a, m_width);
}
int CAutomatonDlg::WrapY(int a) const {
  return WrapCoordinate(a, m_height);
}

void CAutomatonDlg::ClearCells() {
  FillPlane(m_cells, CELL_WHITE);
}

void CAutomatonDlg::Step(bool onlyShownFrames) {
  CTicketLock lock(m_fieldLock);
  ParityGeneration(m_cells, m_next, m_width, m_height, ProgressSink());
  if (!onlyShownFrames) {
    DrawVisibleCells();
    // Steps may come faster than any screen shows; the job publishes the last frame at its end.
    m_shown.PublishIfDue(m_backBitmap);
  } else if (m_shown.WantsFrame()) {
    DrawVisibleCells();
    m_shown.Publish(m_backBitmap);
  } else {
    // No paint would show this generation before the next one is ready, so it is not drawn;
    // the job draws its last generation before it ends (ShowLastFrame).
    m_backBufferBehind = true;
  }
  ++m_generation;
  ShowGeneration();
  m_progress.SetPos(0);
}

// The kernel's sweeps move the progress bar through the first two thirds, as one generation's
// two phases do, and the redraw through the last; a target at or before the count does nothing
// but show it.
void CAutomatonDlg::JumpTo(std::int64_t target) {
  CTicketLock lock(m_fieldLock);
  if (target > m_generation) {
    ParityJump(m_cells, m_next, m_width, m_height,
               static_cast<std::uint64_t>(target) - static_cast<std::uint64_t>(m_generation),
               ProgressSink());
    m_generation = target;
  }
  DrawVisibleCells();
  m_shown.PublishIfDue(m_backBitmap);
  ShowGeneration();
  m_progress.SetPos(0);
}

void CAutomatonDlg::ShowGeneration() {
  char text[24];
  const auto end = std::to_chars(text, text + sizeof text, m_generation).ptr;
  SetDlgItemText(IDC_GENERATION, std::string_view(text, static_cast<std::size_t>(end - text)));
}
