// The colour of a cell as the automaton sees it: 24 independent bits, red in bits 0-7, green in
// 8-15, blue in 16-23, the top byte 0. The window's value types name the same type.
#pragma once

#include <cstdint>

using COLORREF = std::uint32_t;
