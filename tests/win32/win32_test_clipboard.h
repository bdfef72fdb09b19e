// The clipboard of the Win32 window tests in the system's own terms, for the tests of what only
// Windows has: any format's bytes put on it or read from it, by another program's hand.
#pragma once

#include "platform/win32/win32_api.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Replaces what the clipboard holds by these bytes in this format.
void ReplaceClipboardData(UINT format, const void* bytes, std::size_t size);
// The bytes the clipboard holds in this format (as the system sizes its memory), or none.
std::vector<std::uint8_t> ClipboardData(UINT format);
