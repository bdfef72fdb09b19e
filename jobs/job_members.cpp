// The main window's job members: Step, Reset, Auto and Go to as jobs on worker threads, and the
// locking of the command controls around them (which controls, in which order:
// control_locking.h). Which job runs shows only in which controls are disabled; Auto's stop signal
// is the Auto check box itself, read before every step.
#include "core/progress_convention.h"
#include "jobs/control_locking.h"
#include "shell/automaton_dlg.h"
#include "shell/goto_dlg.h"
#include "shell/resource_ids.h"

namespace {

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
  EnableDlgItems(LockedControls(keepAuto), LOCKED_MENU_ENTRIES, enable);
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
  // Every generation is computed, copied and counted; only those a paint can show are drawn,
  // and ShowLastFrame draws the last one if it was not.
  while (dlg->IsDlgButtonChecked(IDC_AUTO) != 0) dlg->Step(true);
  dlg->ShowLastFrame();
  dlg->EnableControls(true, false);
  return 0;
}

// The entry is greyed while a job runs, and its key does nothing then; the command that names
// it anyway is dropped the same way, as Enter is while "&Step" is locked.
void CAutomatonDlg::OnGoTo() {
  if (!GetDlgItem(IDC_STEP).IsWindowEnabled()) return;
  std::int64_t current = 0;
  {
    CTicketLock lock(m_fieldLock);
    current = m_generation;
  }
  CGoToDlg dialog(current);
  if (dialog.DoModal() == IDOK) StartGoTo(dialog.Target());
}

void CAutomatonDlg::StartGoTo(std::int64_t target) {
  {
    CTicketLock lock(m_fieldLock);
    m_goToTarget = target;
  }
  EnableControls(false, false);
  StartJob(*this, &CAutomatonDlg::GoToJob);
}

UINT CAutomatonDlg::GoToJob(void* param) {
  auto* dlg = static_cast<CAutomatonDlg*>(param);
  std::int64_t target = 0;
  {
    CTicketLock lock(dlg->m_fieldLock);
    target = dlg->m_goToTarget;
  }
  dlg->JumpTo(target);
  dlg->ShowLastFrame();
  dlg->EnableControls(true, false);
  return 0;
}

void CAutomatonDlg::ResetGrid() {
  {
    CTicketLock lock(m_fieldLock);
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
  // A picture named at start-up is loaded on the user-interface thread, which unlocks the
  // controls once it is in: no command can come between this Reset and the load.
  if (m_startPictureDue.exchange(false)) {
    PostCommand(ID_LOAD_START_PICTURE);
    return;
  }
  EnableControls(true, false);
}
