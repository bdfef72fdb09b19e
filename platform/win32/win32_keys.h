// The Win32 layer's keys as the window core names them: a virtual key, with the Shift state
// held, as a general key code.
#pragma once

#include "platform/key_code.h"
#include "platform/win32/win32_api.h"

namespace win32 {

// A key the program names by its character is found by where the keyboard's layout puts that
// character: on which key, and with Shift or without.
CKey KeyOf(WPARAM vk, bool shift);

}  // namespace win32
