// The window menu of a Win32 dialog: the system's own menu of the window, with the system's
// Minimize entry kept usable and the program's entries appended, submenus as popups of it,
// radio entries drawn with the radio mark; entries are found by their commands, in submenus
// too.
#include "platform/win32/win32_dialog_window.h"

// The main window has no minimise box, so the system greys its own Minimize entry whenever the
// system menu opens; the entry keeps its place and text under a command the system leaves alone.
void CWin32DialogWindow::KeepMinimizeEntry() {
  HMENU menu = ::GetSystemMenu(m_hwnd, FALSE);
  if (menu == nullptr) return;
  const int n = ::GetMenuItemCount(menu);
  for (int i = 0; i < n; ++i) {
    if (::GetMenuItemID(menu, i) != SC_MINIMIZE) continue;
    wchar_t text[64] = L"";
    ::GetMenuStringW(menu, i, text, 64, MF_BYPOSITION);
    ::ModifyMenuW(menu, i, MF_BYPOSITION | MF_STRING, MINIMIZE_ENTRY, text);
    return;
  }
  // A system that left the entry out of a window without a minimise box gets it back, first.
  ::InsertMenuW(menu, 0, MF_BYPOSITION | MF_STRING, MINIMIZE_ENTRY, L"Mi&nimize");
}

bool CWin32DialogWindow::HasSystemMenu() const {
  return ::GetSystemMenu(m_hwnd, FALSE) != nullptr;
}

HMENU CWin32DialogWindow::Submenu(HMENU menu, const std::string& text) {
  HMENU& submenu = m_submenus[text];
  if (submenu == nullptr) {
    submenu = ::CreatePopupMenu();
    ::AppendMenuW(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(submenu),
                  win32::Widen(text).c_str());
  }
  return submenu;
}

// A popup appended to the system menu goes with it when the window is destroyed.
void CWin32DialogWindow::AppendSystemMenu(const CPlannedMenuEntry& entry) {
  HMENU menu = ::GetSystemMenu(m_hwnd, FALSE);
  if (menu == nullptr) return;
  if (!entry.submenu.empty()) menu = Submenu(menu, entry.submenu);
  if (entry.text.empty()) {
    ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    return;
  }
  std::wstring text = win32::Widen(entry.text);
  MENUITEMINFOW item{};
  item.cbSize = sizeof item;
  item.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STRING;
  item.fType = MFT_STRING | (entry.kind == CMenuEntryKind::Radio ? MFT_RADIOCHECK : 0);
  item.wID = entry.id;
  item.dwTypeData = text.data();
  ::InsertMenuItemW(menu, static_cast<UINT>(::GetMenuItemCount(menu)), TRUE, &item);
}

void CWin32DialogWindow::EnableSystemMenuItem(UINT commandId, bool enable) {
  ::EnableMenuItem(::GetSystemMenu(m_hwnd, FALSE), commandId,
                   MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED));
}

void CWin32DialogWindow::CheckSystemMenuItem(UINT commandId, bool checked) {
  ::CheckMenuItem(::GetSystemMenu(m_hwnd, FALSE), commandId,
                  MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

// Only the text changes: the entry keeps its type, its radio mark among it.
void CWin32DialogWindow::SetSystemMenuItemText(UINT commandId, std::string_view text) {
  std::wstring wide = win32::Widen(text);
  MENUITEMINFOW item{};
  item.cbSize = sizeof item;
  item.fMask = MIIM_STRING;
  item.dwTypeData = wide.data();
  ::SetMenuItemInfoW(::GetSystemMenu(m_hwnd, FALSE), commandId, FALSE, &item);
}

void CWin32DialogWindow::CheckSystemMenuRadioItem(UINT first, UINT last, UINT chosen) {
  ::CheckMenuRadioItem(::GetSystemMenu(m_hwnd, FALSE), first, last, chosen, MF_BYCOMMAND);
}
