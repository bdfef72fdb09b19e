// The main window's tables: the entries of its window menu, which go between the separator and
// "&About Mottle..." in this order, its shortcuts, and the types Save image writes. A new entry,
// key or type is a row here.
#pragma once

#include "platform/file_type.h"
#include "platform/shortcut.h"
#include "platform/window_menu_entry.h"
#include "shell/resource_ids.h"

inline constexpr CWindowMenuEntry MAIN_WINDOW_MENU[] = {
    {IDM_SAVE_IMAGE, "Save image..."},
    {IDM_GOTO, "Go to generation..."},
    {IDM_FIT_PICTURES, "Fit pictures to the field", nullptr, CMenuEntryKind::Check},
};

// Ctrl+S saves also where its entry is missing and while the commands are locked; Ctrl+G goes
// through its entry, so it does nothing while the entry is greyed. Both work from a pen field.
inline constexpr CShortcut MAIN_SHORTCUTS[] = {
    {KM_CTRL, CharacterKey('S'), ID_FILE_SAVE},
    {KM_CTRL, CharacterKey('G'), IDM_GOTO, CShortcutRoute::MenuEntry},
};

// The types Save image writes, in the order its dialog lists them; the first is chosen at the
// start and names the file offered.
inline constexpr CFileType SAVE_FILE_TYPES[] = {
    {"PNG picture (*.png)", ".png"},
    {"BMP picture (*.bmp)", ".bmp"},
};
