// The main window's tables: the entries of its window menu, which go between the separator and
// "&About Mottle..." in this order, its shortcuts, the types Save image writes and the types
// Load image lists. A new entry, key or type is a row here.
#pragma once

#include "platform/file_type.h"
#include "platform/shortcut.h"
#include "platform/window_menu_entry.h"
#include "shell/resource_ids.h"

inline constexpr CWindowMenuEntry MAIN_WINDOW_MENU[] = {
    {IDM_SAVE_IMAGE, "Save image..."},
    {IDM_GOTO, "Go to generation..."},
    {IDM_PASTE_PICTURE, "Paste picture", "Ctrl+V"},
    {IDM_COPY_PICTURE, "Copy picture", "Ctrl+C"},
    {IDM_FIT_PICTURES, "Fit pictures to the field", nullptr, CMenuEntryKind::Check},
};

// Ctrl+S saves also where its entry is missing and while the commands are locked; Ctrl+G goes
// through its entry, so it does nothing while the entry is greyed. Both work from a pen field.
// Ctrl+V and Ctrl+C go through their entries too, but a pen field keeps them for its own text,
// as it keeps Ctrl+X, which has no row.
inline constexpr CShortcut MAIN_SHORTCUTS[] = {
    {KM_CTRL, CharacterKey('S'), ID_FILE_SAVE},
    {KM_CTRL, CharacterKey('G'), IDM_GOTO, CShortcutRoute::MenuEntry},
    {KM_CTRL, CharacterKey('V'), IDM_PASTE_PICTURE, CShortcutRoute::MenuEntry, true},
    {KM_CTRL, CharacterKey('C'), IDM_COPY_PICTURE, CShortcutRoute::MenuEntry, true},
};

// The types Save image writes, in the order its dialog lists them; the first is chosen at the
// start and names the file offered.
inline constexpr CFileType SAVE_FILE_TYPES[] = {
    {"PNG picture (*.png)", ".png"},
    {"BMP picture (*.bmp)", ".bmp"},
};

// The types Load image lists, the first chosen at the start. A picture is told by its content,
// never by its name, so the list only helps to find one: every other file stays one choice
// away under "All files".
inline constexpr std::string_view PICTURE_EXTENSIONS[] = {".bmp", ".png", ".jpg", ".jpeg", ".gif"};
inline constexpr COpenFileType OPEN_FILE_TYPES[] = {
    {"Pictures (*.bmp *.png *.jpg *.jpeg *.gif)", PICTURE_EXTENSIONS},
    {"All files (*)", {}},
};
