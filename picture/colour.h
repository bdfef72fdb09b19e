// A colour as the program stores it, in a picture's pixels, in the cells and in the window:
// red in bits 0-7, green in 8-15, blue in 16-23, the top byte 0, and the helpers that build one
// and take it apart.
#pragma once

#include <cstdint>

using COLORREF = std::uint32_t;

constexpr COLORREF RGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return COLORREF{r} | (COLORREF{g} << 8) | (COLORREF{b} << 16);
}
constexpr std::uint8_t GetRValue(COLORREF c) {
  return static_cast<std::uint8_t>(c);
}
constexpr std::uint8_t GetGValue(COLORREF c) {
  return static_cast<std::uint8_t>(c >> 8);
}
constexpr std::uint8_t GetBValue(COLORREF c) {
  return static_cast<std::uint8_t>(c >> 16);
}
