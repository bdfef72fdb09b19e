// The standard dialog behaviour: controls by id forwarded to the window's backend, the default
// OK, Cancel, system-command and help handling, and the data exchange's entry point.
#include "platform/dialog.h"

#include <cassert>

#include "platform/data_exchange.h"
#include "platform/platform.h"
#include "platform/win_app.h"
#include "platform/window_backend.h"

// Routes the dialog's calls to its backend, a pointer that is null until the platform attaches one
// for the modal run. CDialog's and CDlgItem's forwarding methods therefore test it first, and
// without it do nothing or return a plain value such as false or an empty string. CDlgItem and
// CMenu hold just the dialog pointer and fetch the backend on each call, so they must not outlive
// the dialog. Commands enter through OnCommand, and the default OK runs the data exchange before
// EndDialog passes the result to the backend.
void CDlgItem::EnableWindow(bool enable) const {
  if (auto* b = m_dialog->Backend()) b->EnableControl(m_id, enable);
}
bool CDlgItem::IsWindowEnabled() const {
  auto* b = m_dialog->Backend();
  return b != nullptr && b->IsControlEnabled(m_id);
}
void CDlgItem::SetWindowText(std::string_view text) const {
  if (auto* b = m_dialog->Backend()) b->SetControlText(m_id, text);
}
std::string CDlgItem::GetWindowText() const {
  auto* b = m_dialog->Backend();
  return b != nullptr ? b->GetControlText(m_id) : std::string();
}
CRect CDlgItem::GetClientAreaRect() const {
  auto* b = m_dialog->Backend();
  return b != nullptr ? b->GetControlRect(m_id) : CRect{};
}

// Both lists go down in a single backend call; a loop over single controls would lose the one-step
// guarantee the header gives.
void CDialog::EnableDlgItems(std::span<const int> ids, std::span<const UINT> menuEntries,
                             bool enable) {
  if (m_backend != nullptr) m_backend->EnableControls(ids, menuEntries, enable);
}

bool CDialog::IsSystemMenuItemEnabled(UINT id) const {
  return m_backend != nullptr && m_backend->IsSystemMenuItemEnabled(id);
}

bool CDialog::IsSystemMenuItemChecked(UINT id) const {
  return m_backend != nullptr && m_backend->IsSystemMenuItemChecked(id);
}

void CDialog::CheckSystemMenuItem(UINT id, bool checked) {
  if (m_backend != nullptr) m_backend->CheckSystemMenuItem(id, checked);
}

void CDialog::SetSystemMenuItemText(UINT id, std::string_view text) {
  if (m_backend != nullptr) m_backend->SetSystemMenuItemText(id, text);
}

void CStatic::SetWindowText(std::string_view text) const {
  if (m_dialog != nullptr) m_dialog->SetDlgItemText(m_id, text);
}

// The style is ignored. The parent is recorded only after the checks pass, so a refused call
// leaves IsCreated() as it was.
bool CProgressCtrl::Create(unsigned, const CRect& rect, CDialog* parent, int id) {
  if (parent == nullptr || parent->Backend() == nullptr) return false;
  parent->Backend()->CreateProgress(id, rect);
  m_parent = parent;
  m_id = id;
  return true;
}
void CProgressCtrl::SetRange32(int lower, int upper) const {
  if (m_parent != nullptr) m_parent->Backend()->SetProgressRange(m_id, lower, upper);
}
void CProgressCtrl::SetPos(int pos) const {
  if (m_parent != nullptr) m_parent->Backend()->SetProgressPos(m_id, pos);
}

// A text item is a command entry; the text lives on only as long as this call, which is as long
// as the backend needs it.
void CMenu::AppendMenu(UINT flags, UINT id, std::string_view text) const {
  // The copy also supplies the terminating null that c_str() promises and a string_view does not.
  const std::string item(text);
  // MF_STRING is 0 and cannot be tested as a bit, so whatever lacks the separator bit counts as
  // text. A separator drops the id and text passed in.
  if (flags & MF_SEPARATOR) {
    AppendMenu(CWindowMenuEntry{0, ""});
  } else {
    AppendMenu(CWindowMenuEntry{id, item.c_str()});
  }
}

void CMenu::AppendMenu(const CWindowMenuEntry& entry) const {
  if (auto* b = m_window->Backend()) b->AppendSystemMenu(entry);
}

CDialog::CDialog(UINT templateId, CDialog* parent) : m_templateId(templateId), m_parent(parent) {}

CDialog::~CDialog() = default;

INT_PTR CDialog::DoModal() {
  IPlatform* platform = GetPlatform();
  assert(platform != nullptr && "no platform installed");
  return platform->RunModal(*this);
}

bool CDialog::OnInitDialog() {
  // Fills the controls through the virtual DoDataExchange, so an override that skips this base
  // method must load them itself.
  UpdateData(false);
  return true;
}

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::OnOK() {
  // A failed exchange leaves the dialog open, so the user can correct the input.
  if (UpdateData(true)) EndDialog(IDOK);
}

void CDialog::OnCancel() {
  // Ends without UpdateData, so edits still in the controls are not collected.
  EndDialog(IDCANCEL);
}

// OnOK and OnCancel are virtual, so a derived dialog changes what these ids do by overriding them.
// Without an application object, other ids return false.
bool CDialog::OnCommand(UINT id) {
  switch (id) {
    case IDOK:
      OnOK();
      return true;
    case IDCANCEL:
      OnCancel();
      return true;
    default:
      // Commands no window handles go to the application, as the help command does.
      return AfxGetApp() != nullptr && AfxGetApp()->OnCmdMsg(id);
  }
}

void CDialog::OnSysCommand(UINT nID, LPARAM lParam) {
  // The system uses the low four bits of a system command internally, so they are masked off
  // first: 0xF063 becomes 0xF060, SC_CLOSE. Closing goes through OnCancel, so an override of it
  // also governs the close box.
  if ((nID & 0xFFF0) == SC_CLOSE) {
    OnCancel();
  } else if (m_backend != nullptr) {
    m_backend->DefaultSysCommand(nID, lParam);
  }
}

void CDialog::OnPaint() {}
HICON CDialog::OnQueryDragIcon() {
  return nullptr;
}
void CDialog::OnMouseMove(UINT, CPoint) {}
void CDialog::OnLButtonDown(UINT, CPoint) {}
void CDialog::OnLButtonUp(UINT, CPoint) {}
void CDialog::OnRButtonDown(UINT, CPoint) {}
void CDialog::OnRButtonUp(UINT, CPoint) {}
void CDialog::OnDropFiles(const std::vector<CDroppedItem>&) {}

// True collects from the controls and false fills them. The exchange object lives on the stack, so
// DoDataExchange must not keep its address.
bool CDialog::UpdateData(bool saveAndValidate) {
  CDataExchange dx(this, m_backend, saveAndValidate);
  DoDataExchange(&dx);
  return !dx.Failed();
}

void CDialog::EndDialog(int result) {
  if (m_backend != nullptr) m_backend->EndDialog(result);
}

int CDialog::IsDlgButtonChecked(int id) const {
  return m_backend != nullptr ? m_backend->GetCheck(id) : 0;
}
void CDialog::CheckDlgButton(int id, int state) {
  if (m_backend != nullptr) m_backend->SetCheck(id, state);
}
void CDialog::SetDlgItemText(int id, std::string_view text) {
  if (m_backend != nullptr) m_backend->SetControlText(id, text);
}
std::string CDialog::GetWindowText() const {
  return m_backend != nullptr ? m_backend->GetCaption() : std::string();
}
void CDialog::SetWindowText(std::string_view text) {
  if (m_backend != nullptr) m_backend->SetCaption(text);
}
void CDialog::SetIcon(HICON icon, bool big) {
  if (m_backend != nullptr) m_backend->SetIcon(icon, big);
}
bool CDialog::IsIconic() const {
  return m_backend != nullptr && m_backend->IsIconic();
}
CRect CDialog::GetClientRect() const {
  if (m_backend == nullptr) return CRect{};
  const CSize s = m_backend->GetClientSize();
  // The origin is always 0, 0, so right and bottom equal the size: a 300 x 200 client area gives
  // {0, 0, 300, 200}.
  return CRect{0, 0, s.cx, s.cy};
}
// On false, *menu is left untouched, so callers must check the result before appending.
bool CDialog::GetSystemMenu(CMenu* menu) {
  if (m_backend == nullptr || !m_backend->HasSystemMenu()) return false;
  *menu = CMenu(this);
  return true;
}
// The erase flag is ignored.
void CDialog::Invalidate(bool) {
  if (m_backend != nullptr) m_backend->Invalidate();
}
int CDialog::MessageBox(std::string_view text, std::string_view caption, UINT type) {
  // Without a backend nothing is shown and the answer is IDOK, whatever buttons type asks for.
  return m_backend != nullptr ? m_backend->MessageBox(text, caption, type) : IDOK;
}

void CDialog::PostCommand(UINT id) {
  if (m_backend != nullptr) m_backend->PostCommand(id);
}
