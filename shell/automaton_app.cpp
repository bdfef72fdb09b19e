// Start-up: one main window for the modal run, then the program ends. The window object is
// close to a megabyte, so it lives on the heap rather than the start-up thread's stack.
#include "shell/automaton_app.h"

#include <memory>

#include "shell/automaton_dlg.h"

bool CAutomatonApp::InitInstance() {
  Enable3dControlsStatic();
  auto dlg = std::make_unique<CAutomatonDlg>();
  m_pMainWnd = dlg.get();
  dlg->SetStartPicture(m_fileToOpen);
  dlg->DoModal();
  m_pMainWnd = nullptr;
  dlg.reset();
  return false;
}

bool CAutomatonApp::OnCmdMsg(UINT id) {
  if (id == ID_HELP) {
    OnHelp();
    return true;
  }
  return CWinApp::OnCmdMsg(id);
}
