// The command controls that a job locks, in the order they are locked and unlocked: ten
// commands, then the Auto check box, which the Auto job leaves usable so that it can be
// stopped.
#pragma once

#include <iterator>
#include <span>

#include "shell/resource_ids.h"

inline constexpr int LOCKED_CONTROLS[] = {IDC_STEP,     IDC_RESET, IDC_LOAD_IMAGE, IDC_ZOOM_IN,
                                          IDC_ZOOM_OUT, IDC_FILL,  IDC_PEN_R,      IDC_PEN_G,
                                          IDC_PEN_B,    IDC_COLOR, IDC_AUTO};

// The window-menu entries locked with them, in the same step: "Go to generation..." starts a
// job of its own, and "Paste picture" changes the field as Load image does. "Copy picture"
// stays, as Save image does.
inline constexpr UINT LOCKED_MENU_ENTRIES[] = {IDM_GOTO, IDM_PASTE_PICTURE};

// How a job locks the controls when it starts: all of them, or all but the Auto check box, which
// the Auto job leaves usable so that it can be stopped. Every job unlocks all of them at its end.
enum class JobLocking { AllControls, AllButAuto };

// The controls to lock or unlock: all of them, or all but the Auto check box.
constexpr std::span<const int> LockedControls(bool keepAuto) {
  const std::span<const int> all(LOCKED_CONTROLS);
  return keepAuto ? all.first(std::size(LOCKED_CONTROLS) - 1) : all;
}
