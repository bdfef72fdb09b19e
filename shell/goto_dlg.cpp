// The Go-to dialog.
#include "shell/goto_dlg.h"

#include <optional>
#include <string>

#include "platform/win_app.h"
#include "platform/window_backend.h"
#include "shell/goto_target.h"
#include "shell/resource_ids.h"

CGoToDlg::CGoToDlg(std::int64_t current) : CDialog(IDD_GOTO), m_current(current) {}

// The focus is set here, with the text selected so that typing replaces it; returning false
// keeps the window from moving the focus again.
bool CGoToDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(IDC_GOTO_TARGET, std::to_string(m_current + 1));
  if (Backend() != nullptr) Backend()->FocusAndSelectAll(IDC_GOTO_TARGET);
  return false;
}

void CGoToDlg::OnOK() {
  const std::optional<std::int64_t> target =
      ParseGoToTarget(GetDlgItem(IDC_GOTO_TARGET).GetWindowText(), m_current);
  if (!target) {
    MessageBox(GoToRangeMessage(m_current), AfxAppName(), MB_OK | MB_ICONWARNING);
    if (Backend() != nullptr) Backend()->FocusAndSelectAll(IDC_GOTO_TARGET);
    return;
  }
  m_target = *target;
  EndDialog(IDOK);
}
