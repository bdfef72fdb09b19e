// Step, Reset and Auto as jobs on worker threads, and the locking of the command controls
// around them. Which job runs shows only in which controls are disabled; Auto's stop signal is
// the Auto check box itself, read before every step.
#include <iterator>
#include <span>

#include "core/cell_grid.h"
#include "core/progress_convention.h"
#include "shell/automaton_dlg.h"
#include "shell/resource_ids.h"

namespace {

// The command controls in the order they are locked and unlocked; Auto comes last.
constexpr int LOCKED_CONTROLS[] = {IDC_STEP,     IDC_RESET, IDC_LOAD_IMAGE, IDC_ZOOM_IN,
                                   IDC_ZOOM_OUT, IDC_FILL,  IDC_PEN_R,      IDC_PEN_G,
                                   IDC_PEN_B,    IDC_COLOR, IDC_AUTO};
constexpr std::size_t ALL_BUT_AUTO = std::size(LOCKED_CONTROLS) - 1;

// Starts a job; when no thread can be had, the controls the caller locked are unlocked again
// so the window stays usable.
void StartJob(CAutomatonDlg& dlg, AFX_THREADPROC job) {
  if (!AfxBeginThread(job, &dlg, THREAD_PRIORITY_ABOVE_NORMAL)) {
    dlg.CheckDlgButton(IDC_AUTO, BST_UNCHECKED);
    dlg.EnableControls(true, false);
  }
}

}  // namespace

// One step on the user-interface thread, even from a worker: a job's unlock must never be
// split by input, or a command pressed between two controls would start a second job that the
// rest of the unlock then runs beside.
void CAutomatonDlg::EnableControls(bool enable, bool keepAuto) {
  const std::span<const int> ids(LOCKED_CONTROLS);
  EnableDlgItems(keepAuto ? ids.first(ALL_BUT_AUTO) : ids, enable);
}

void CAutomatonDlg::OnStep() {
  EnableControls(false, false);
  StartJob(*this, &CAutomatonDlg::StepJob);
}

void CAutomatonDlg::OnReset() {
  EnableControls(false, false);
  StartJob(*this, &CAutomatonDlg::ResetJob);
}

void CAutomatonDlg::OnAuto() {
  if (IsDlgButtonChecked(IDC_AUTO) != 0) {
    EnableControls(false, true);
    StartJob(*this, &CAutomatonDlg::AutoJob);
  } else {
    GetDlgItem(IDC_AUTO).EnableWindow(false);
  }
}

UINT CAutomatonDlg::StepJob(void* param) {
  auto* dlg = static_cast<CAutomatonDlg*>(param);
  dlg->Step();
  dlg->ShowLastFrame();
  dlg->EnableControls(true, false);
  return 0;
}

UINT CAutomatonDlg::ResetJob(void* param) {
  static_cast<CAutomatonDlg*>(param)->ResetGrid();
  return 0;
}

UINT CAutomatonDlg::AutoJob(void* param) {
  auto* dlg = static_cast<CAutomatonDlg*>(param);
  while (dlg->IsDlgButtonChecked(IDC_AUTO) != 0) dlg->Step();
  dlg->ShowLastFrame();
  dlg->EnableControls(true, false);
  return 0;
}

void CAutomatonDlg::ResetGrid() {
  {
    std::scoped_lock lock(m_fieldLock);
    m_generation = 0;
    m_progress.SetRange32(0, ProgressUpper(m_width));
    ClearCells();
    DrawVisibleCells();
    m_shown.PublishIfDue(m_backBitmap);
    SetDlgItemText(IDC_GENERATION, "0");
    m_progress.SetPos(0);
  }
  // A paint that came while the lock was held showed the old frame; this one shows the new.
  ShowLastFrame();
  EnableControls(true, false);
}
