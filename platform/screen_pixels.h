// The conversion of cell colours to the screen's pixel order that every paint makes: cell
// colours keep red in the low byte, the screen wants blue there and the top byte opaque. An
// AVX2 path does eight pixels per instruction when the processor has it (asked once, at run
// time); the portable path is the reference it is tested against.
#pragma once

#include <cstdint>

#include "platform/window_types.h"

// The cell colour a pixel in the screen's order shows.
constexpr COLORREF CellColourOfScreenPixel(std::uint32_t p) {
  return ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
}

// Converts count pixels with whichever path the processor allows.
void ToScreenOrder(const COLORREF* from, std::uint32_t* to, int count);

// One pixel at a time, on any processor.
void ToScreenOrderPortable(const COLORREF* from, std::uint32_t* to, int count);

// Whether this build and processor have the AVX2 path; ToScreenOrderAvx2 may only be called
// when they do.
bool ScreenOrderHasAvx2();
void ToScreenOrderAvx2(const COLORREF* from, std::uint32_t* to, int count);
