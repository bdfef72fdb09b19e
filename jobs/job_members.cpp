// The main window's job members: Step, Reset, Auto and Go to as jobs on worker threads, and the
// locking of the command controls around them (which controls, in which order:
// control_locking.h). Every job starts through StartJob and runs through RunJob, so the lock,
// the start, the last frame and the unlock are written once. Which job runs shows only in which
// controls are disabled; Auto's stop signal is the Auto check box itself, read before every step.
#include "core/progress_convention.h"
#include "jobs/control_locking.h"
#include "platform/win_app.h"
#include "platform/window_backend.h"
#include "shell/automaton_dlg.h"
#include "shell/goto_dlg.h"
#include "shell/goto_target.h"
#include "shell/resource_ids.h"

// One step on the user-interface thread, even from a worker: a job's unlock must never be
// split by input, or a command pressed between two controls would start a second job that the
// rest of the unlock then runs beside.
void CAutomatonDlg::EnableControls(bool enable, bool keepAuto) {
  EnableDlgItems(LockedControls(keepAuto), LOCKED_MENU_ENTRIES, enable);
}

void CAutomatonDlg::UnlockControls() {
  EnableControls(true, false);
}

bool CAutomatonDlg::JobRunning() const {
  const IWindowBackend* backend = Backend();
  return backend == nullptr || !backend->IsControlEnabled(IDC_STEP);
}

void CAutomatonDlg::StartJob(JobLocking locking, AFX_THREADPROC job) {
  EnableControls(false, locking == JobLocking::AllButAuto);
  if (!AfxBeginThread(job, this, THREAD_PRIORITY_ABOVE_NORMAL)) {
    CheckDlgButton(IDC_AUTO, BST_UNCHECKED);
    UnlockControls();
  }
}

UINT CAutomatonDlg::RunJob(void* param, void (*body)(CAutomatonDlg&)) {
  auto& dlg = *static_cast<CAutomatonDlg*>(param);
  body(dlg);
  dlg.ShowLastFrame();
  // A picture named at start-up is loaded on the user-interface thread, which unlocks the
  // controls once it is in: no command can come between the start-up Reset and the load.
  if (dlg.m_startPictureDue.exchange(false)) {
    dlg.PostCommand(ID_LOAD_START_PICTURE);
  } else {
    dlg.UnlockControls();
  }
  return 0;
}

void CAutomatonDlg::OnStep() {
  StartJob(JobLocking::AllControls, &CAutomatonDlg::StepJob);
}

void CAutomatonDlg::OnReset() {
  StartJob(JobLocking::AllControls, &CAutomatonDlg::ResetJob);
}

void CAutomatonDlg::OnAuto() {
  if (IsDlgButtonChecked(IDC_AUTO) != 0) {
    StartJob(JobLocking::AllButAuto, &CAutomatonDlg::AutoJob);
  } else {
    GetDlgItem(IDC_AUTO).EnableWindow(false);
  }
}

UINT CAutomatonDlg::StepJob(void* param) {
  return RunJob(param, [](CAutomatonDlg& dlg) { dlg.Step(); });
}

UINT CAutomatonDlg::ResetJob(void* param) {
  return RunJob(param, [](CAutomatonDlg& dlg) { dlg.ResetGrid(); });
}

UINT CAutomatonDlg::AutoJob(void* param) {
  // Every generation is computed, copied and counted; only those a paint can show are drawn,
  // and RunJob's last frame draws the last one if it was not.
  return RunJob(param, [](CAutomatonDlg& dlg) {
    while (dlg.IsDlgButtonChecked(IDC_AUTO) != 0) dlg.Step(true);
  });
}

// The entry is greyed while a job runs, and its key does nothing then; the command that names
// it anyway is dropped the same way, as Enter is while "&Step" is locked. At or past the last
// generation Go to reaches, the dialog would offer a range with nothing in it, so the user is
// told why there is nothing to choose instead.
void CAutomatonDlg::OnGoTo() {
  if (JobRunning()) return;
  std::int64_t current = 0;
  {
    CTicketLock lock(m_fieldLock);
    current = m_generation;
  }
  if (!GoToCanReachBeyond(current)) {
    MessageBox(GoToPastLastMessage(), AfxAppName(), MB_OK | MB_ICONINFORMATION);
    return;
  }
  CGoToDlg dialog(current);
  if (dialog.DoModal() == IDOK) StartGoTo(dialog.Target());
}

void CAutomatonDlg::StartGoTo(std::int64_t target) {
  {
    CTicketLock lock(m_fieldLock);
    m_goToTarget = target;
  }
  StartJob(JobLocking::AllControls, &CAutomatonDlg::GoToJob);
}

UINT CAutomatonDlg::GoToJob(void* param) {
  return RunJob(param, [](CAutomatonDlg& dlg) {
    std::int64_t target = 0;
    {
      CTicketLock lock(dlg.m_fieldLock);
      target = dlg.m_goToTarget;
    }
    dlg.JumpTo(target);
  });
}

// A paint that came while the lock was held showed the old frame; the last frame of RunJob
// shows the new one.
void CAutomatonDlg::ResetGrid() {
  CTicketLock lock(m_fieldLock);
  m_generation = 0;
  m_progress.SetRange32(0, ProgressUpper(m_width));
  ClearCells();
  DrawVisibleCells();
  m_shown.PublishIfDue(m_backBitmap);
  SetDlgItemText(IDC_GENERATION, "0");
  m_progress.SetPos(0);
}
