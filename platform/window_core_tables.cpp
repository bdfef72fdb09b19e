// The window core's keys and window menu: the keys every window of the platform has, the
// dialog's shortcut table matched after them, and the window menu's entries with their enabled,
// checked and radio states, shown through the driver.
#include <algorithm>

#include "platform/window_core.h"

namespace {

// The text a driver shows: the entry's own, then the key after a tab, which both menus of the
// platform draw in a column of its own.
std::string ShownText(std::string_view text, const std::string& key) {
  std::string shown(text);
  if (!key.empty()) shown += "\t" + key;
  return shown;
}

}  // namespace

bool CWindowCore::EditFieldHasFocus() const {
  const Control* focus = Find(m_native.FocusedControl());
  return focus != nullptr && focus->kind == ControlKind::Edit;
}

bool CWindowCore::OpenWindowMenuUnlessEditing() {
  if (EditFieldHasFocus()) return false;
  m_dialog.OnSysCommand(SC_KEYMENU, ' ');
  return true;
}

// Both systems open an edit field's menu from the Menu key themselves, but not every system
// does from Shift+F10 (a Qt line edit never does), so the window asks for it.
bool CWindowCore::OpenFieldMenuOrWindowMenu() {
  if (!EditFieldHasFocus()) return OpenWindowMenuUnlessEditing();
  m_native.OpenFieldMenu(m_native.FocusedControl());
  return true;
}

bool CWindowCore::OnKey(CKey key, unsigned modifiers) {
  return PlatformKey(key, modifiers) || ShortcutKey(key, modifiers);
}

// Alt+Space is the window menu's own key, but many desktops keep it for their window manager's
// menu, so Shift+F10 and the Menu key open it too, as they open a control's menu elsewhere.
bool CWindowCore::PlatformKey(CKey key, unsigned modifiers) {
  switch (key) {
    case CKey::Enter:
      if (modifiers != 0) return false;
      PressEnter();
      return true;
    case CKey::Escape:
      if (modifiers != 0) return false;
      Command(IDCANCEL);
      return true;
    case CKey::F1:
      // Help is F1 on its own; with Shift, Ctrl or Alt held it does nothing at all.
      if (modifiers == 0) Command(ID_HELP);
      return true;
    case CKey::Space:
      if (modifiers != KM_ALT) return false;
      m_dialog.OnSysCommand(SC_KEYMENU, ' ');
      return true;
    case CKey::F10:
      return modifiers == KM_SHIFT && OpenFieldMenuOrWindowMenu();
    case CKey::Menu:
      return modifiers == 0 && OpenWindowMenuUnlessEditing();
    default:
      return false;
  }
}

// A row's command goes where a click or a menu choice of it would go, and is dropped as that
// would be; a key an edit field keeps for its text is left to the field.
bool CWindowCore::ShortcutKey(CKey key, unsigned modifiers) {
  const auto row = std::find_if(m_shortcuts.begin(), m_shortcuts.end(),
                                [&](const CShortcut& s) { return s.Matches(key, modifiers); });
  if (row == m_shortcuts.end() || (row->editKeeps && EditFieldHasFocus())) return false;
  if (row->route == CShortcutRoute::MenuEntry) return MenuKey(row->command);
  OnCommandRequest(static_cast<int>(row->command));
  return true;
}

// A greyed entry's key is taken and does nothing, as its menu entry does; a window without the
// entry leaves the key to the system.
bool CWindowCore::MenuKey(UINT commandId) {
  if (!HasMenuEntry(commandId)) return false;
  OnSystemCommand(commandId, 0);
  return true;
}

// A greyed entry's command is dropped, however it was sent. A check entry flips, and a radio
// entry becomes its group's chosen one, before the dialog hears the command.
void CWindowCore::OnSystemCommand(UINT nID, LPARAM lParam) {
  const auto it = m_menuEntries.find(nID);
  if (it != m_menuEntries.end()) {
    const MenuEntry& entry = it->second;
    if (!entry.enabled) return;
    if (entry.kind != CMenuEntryKind::Command) {
      SetMenuEntryChecked(nID, entry.kind == CMenuEntryKind::Radio || !entry.checked);
    }
  }
  m_dialog.OnSysCommand(nID, lParam);
}

// A radio entry joins the group of the radio entry just before it in the same menu, or starts
// a group of its own.
void CWindowCore::AppendSystemMenu(const CWindowMenuEntry& entry) {
  const std::string text = entry.text != nullptr ? entry.text : "";
  const std::string submenu = entry.submenu != nullptr ? entry.submenu : "";
  CPlannedMenuEntry planned{entry.id, text, entry.kind, submenu, 0};
  if (!text.empty()) {
    MenuEntry state{entry.kind, true, false, entry.key != nullptr ? entry.key : ""};
    if (entry.kind == CMenuEntryKind::Radio) {
      state.groupFirst = entry.id;
      const auto last = m_lastEntryOf.find(submenu);
      if (last != m_lastEntryOf.end()) {
        const MenuEntry& before = m_menuEntries.at(last->second);
        if (before.kind == CMenuEntryKind::Radio) state.groupFirst = before.groupFirst;
      }
      planned.radioGroup = state.groupFirst;
    }
    planned.text = ShownText(text, state.key);
    m_menuEntries[entry.id] = state;
    m_lastEntryOf[submenu] = entry.id;
  } else {
    m_lastEntryOf.erase(submenu);
  }
  m_native.AppendSystemMenu(planned);
}

void CWindowCore::EnableSystemMenuItem(UINT commandId, bool enable) {
  m_uiCall.Run([this, commandId, enable] { SetMenuEntryEnabled(commandId, enable); });
}

void CWindowCore::SetMenuEntryEnabled(UINT commandId, bool enable) {
  const auto it = m_menuEntries.find(commandId);
  if (it == m_menuEntries.end()) return;
  it->second.enabled = enable;
  m_native.EnableSystemMenuItem(commandId, enable);
}

void CWindowCore::CheckSystemMenuItem(UINT commandId, bool checked) {
  m_uiCall.Run([this, commandId, checked] { SetMenuEntryChecked(commandId, checked); });
}

// A command entry has no mark to put.
void CWindowCore::SetMenuEntryChecked(UINT commandId, bool checked) {
  const auto it = m_menuEntries.find(commandId);
  if (it == m_menuEntries.end() || it->second.kind == CMenuEntryKind::Command) return;
  MenuEntry& entry = it->second;
  if (entry.kind == CMenuEntryKind::Check || !checked) {
    entry.checked = checked;
    m_native.CheckSystemMenuItem(commandId, checked);
    return;
  }
  UINT first = commandId, last = commandId;
  for (auto& [id, other] : m_menuEntries) {
    if (other.kind != CMenuEntryKind::Radio || other.groupFirst != entry.groupFirst) continue;
    other.checked = id == commandId;
    first = std::min(first, id);
    last = std::max(last, id);
  }
  m_native.CheckSystemMenuRadioItem(first, last, commandId);
}

void CWindowCore::SetSystemMenuItemText(UINT commandId, std::string_view text) {
  m_uiCall.Run([this, commandId, text] {
    const auto it = m_menuEntries.find(commandId);
    if (it != m_menuEntries.end()) {
      m_native.SetSystemMenuItemText(commandId, ShownText(text, it->second.key));
    }
  });
}

bool CWindowCore::IsSystemMenuItemEnabled(UINT commandId) const {
  const auto it = m_menuEntries.find(commandId);
  return it != m_menuEntries.end() && it->second.enabled;
}

bool CWindowCore::IsSystemMenuItemChecked(UINT commandId) const {
  const auto it = m_menuEntries.find(commandId);
  return it != m_menuEntries.end() && it->second.checked;
}
