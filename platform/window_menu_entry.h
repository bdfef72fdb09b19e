// CWindowMenuEntry: a row of a dialog's window-menu table, which the dialog appends to its
// window menu. An entry sends its system command when chosen and can be greyed; a check entry
// carries a check mark, and consecutive radio entries of one menu form a group with one chosen
// entry; an entry sits in the window menu itself or in a submenu named by its text, which
// appears where its first entry goes. The window keeps each entry's state and shows its text
// with the key beside it.
#pragma once

#include "platform/window_types.h"

enum class CMenuEntryKind { Command, Check, Radio };

struct CWindowMenuEntry {
  // The system command it sends; the low four bits stay clear, as the system keeps them.
  UINT id;
  // Its text; empty or null for a separator.
  const char* text;
  // The key shown beside it, such as "Ctrl+G", or null for none.
  const char* key = nullptr;
  CMenuEntryKind kind = CMenuEntryKind::Command;
  // The text of the submenu it sits in, or null for the window menu itself.
  const char* submenu = nullptr;
};
