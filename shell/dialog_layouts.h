// The program's dialog layouts.
#pragma once

#include "platform/dialog_template.h"

extern const DialogTemplate ABOUT_DIALOG;
extern const DialogTemplate MAIN_DIALOG;
extern const DialogTemplate GOTO_DIALOG;
