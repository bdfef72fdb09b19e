// The program's two dialog layouts.
#pragma once

#include "platform/dialog_template.h"

extern const DialogTemplate ABOUT_DIALOG;
extern const DialogTemplate MAIN_DIALOG;
