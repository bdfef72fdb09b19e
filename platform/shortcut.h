// CShortcut: a row of a dialog's shortcut table, which the dialog hands to its window when the
// window opens. A row names a key with its modifiers and the command it sends, either as the
// command of a control or of the program, or as the system command of a window-menu entry; the
// window core matches the keys a driver reports against the rows, after its own rules.
#pragma once

#include "platform/key_code.h"
#include "platform/window_types.h"

// How a shortcut's command reaches the dialog.
enum class CShortcutRoute {
  // Through OnCommand, as a control's click or the program's own command: the command of a
  // disabled control is dropped, and the key with it.
  Command,
  // Through OnSysCommand, as the window-menu entry of that command sends it: a greyed entry
  // drops it, and the key with it; a window without the entry leaves the key to the system.
  MenuEntry,
};

struct CShortcut {
  // KM_SHIFT, KM_CTRL and KM_ALT, exactly as they are to be held.
  unsigned modifiers;
  CKey key;
  UINT command;
  CShortcutRoute route = CShortcutRoute::Command;
  // An edit field with the focus keeps the key for its own text (cut, copy, paste, undo).
  bool editKeeps = false;

  // Whether the key with these modifiers held is this row's. Shift counts only where the key
  // is no character whose Shift state the layout decides (ShiftFollowsLayout).
  constexpr bool Matches(CKey pressed, unsigned held) const {
    if (pressed != key) return false;
    const unsigned counted = ShiftFollowsLayout(key) ? ~unsigned{KM_SHIFT} : ~0u;
    return (held & counted) == (modifiers & counted);
  }
};
