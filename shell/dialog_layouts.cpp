// The layouts of the About box, the main window and the Go-to dialog, in dialog units, in tab
// order.
#include "shell/dialog_layouts.h"

#include "shell/resource_ids.h"

namespace {

constexpr unsigned VIS = CS_VISIBLE;
constexpr unsigned TAB = CS_VISIBLE | CS_TABSTOP;
constexpr unsigned TEXT = CS_VISIBLE | CS_GROUP;
constexpr unsigned EDIT = CS_VISIBLE | CS_TABSTOP | CS_BORDER | CS_AUTOHSCROLL;

constexpr ControlTemplate ABOUT_CONTROLS[] = {
    {IDC_STATIC, ControlKind::StaticIcon, "", 11, 17, 20, 20, VIS, IDR_MAINFRAME},
    {IDC_STATIC, ControlKind::StaticText, "Mottle Version 1.0", 40, 10, 119, 8, TEXT | CS_NOPREFIX},
    // Wider than the first line, so that the whole of it fits at the Qt layer's largest font
    // (183 pixels of the 189 at the standard metrics), and still clear of the OK button.
    {IDC_STATIC, ControlKind::StaticText, "Mottle Version 1.0, MIT licence", 40, 25, 126, 8, TEXT},
    {IDOK, ControlKind::DefPushButton, "OK", 178, 7, 50, 14, TAB | CS_GROUP},
};

constexpr ControlTemplate MAIN_CONTROLS[] = {
    {IDC_STEP, ControlKind::DefPushButton, "&Step", 263, 7, 50, 14, TAB},
    {IDC_AUTO, ControlKind::PushLikeCheckBox, "&Auto", 263, 25, 50, 15, TAB},
    {IDC_RESET, ControlKind::PushButton, "&Reset", 263, 45, 50, 14, TAB},
    {IDC_PROGRESS_FRAME, ControlKind::BlackFrame, "", 263, 63, 50, 9, 0},
    // The generation read-out has a row of its own below the picture, as wide as the frame, so
    // that the nineteen digits of the last generation Go to reaches fit at any font.
    {IDC_STATIC, ControlKind::StaticText, "Step:", 7, 197, 18, 8, TEXT},
    {IDC_GENERATION, ControlKind::StaticText, "0", 25, 197, 233, 8, TEXT},
    {IDC_ZOOM, ControlKind::StaticText, "x1", 263, 86, 23, 8, TEXT},
    {IDC_FILL, ControlKind::PushButton, "&Fill", 263, 111, 50, 14, TAB},
    {IDC_LOAD_IMAGE, ControlKind::PushButton, "&Load image...", 263, 126, 50, 14, TAB},
    {IDC_PEN_R, ControlKind::Edit, "", 273, 141, 40, 12, EDIT},
    {IDC_PEN_G, ControlKind::Edit, "", 273, 154, 40, 12, EDIT},
    {IDC_PEN_B, ControlKind::Edit, "", 273, 167, 40, 12, EDIT},
    {IDC_COLOR, ControlKind::PushButton, "&Color...", 263, 179, 50, 14, TAB},
    {IDC_STATIC, ControlKind::StaticText, "R:", 265, 143, 8, 8, TEXT},
    {IDC_STATIC, ControlKind::StaticText, "G:", 265, 155, 8, 8, TEXT},
    {IDC_STATIC, ControlKind::StaticText, "B:", 265, 169, 8, 8, TEXT},
    {IDC_PICTURE, ControlKind::EtchedFrame, "", 7, 7, 251, 186, VIS},
    {IDC_COORD, ControlKind::StaticText, "(?;?)", 263, 101, 50, 8, TEXT},
    {IDC_ZOOM_IN, ControlKind::PushButton, "+", 293, 87, 10, 10, TAB},
    {IDC_ZOOM_OUT, ControlKind::PushButton, "-", 303, 87, 10, 10, TAB},
};

// The edit field is the first tab stop, so it has the focus when the dialog opens.
constexpr ControlTemplate GOTO_CONTROLS[] = {
    {IDC_STATIC, ControlKind::StaticText, "Generation:", 7, 9, 40, 8, TEXT},
    {IDC_GOTO_TARGET, ControlKind::Edit, "", 49, 7, 122, 12, EDIT | CS_GROUP},
    {IDOK, ControlKind::DefPushButton, "OK", 67, 25, 50, 14, TAB | CS_GROUP},
    {IDCANCEL, ControlKind::PushButton, "Cancel", 121, 25, 50, 14, TAB},
};

}  // namespace

const DialogTemplate ABOUT_DIALOG = {IDD_ABOUTBOX, "About Mottle", 235, 55, false, ABOUT_CONTROLS};
const DialogTemplate MAIN_DIALOG = {IDD_AUTOMATON_DIALOG, "Cellular Automate", 320, 212, true,
                                    MAIN_CONTROLS};
const DialogTemplate GOTO_DIALOG = {IDD_GOTO, "Go to generation", 178, 46, false, GOTO_CONTROLS};
