// The program icon's picture: a small colour parity pattern grown from three seed cells on a
// 16 x 16 torus, drawn on a dark ground. The window's icon and the desktop's PNG icons are both
// drawn from it, so they show the same picture at every size.
#pragma once

#include <array>
#include <cstdint>

constexpr int ICON_CELLS = 16;
using IconField = std::array<std::uint32_t, ICON_CELLS * ICON_CELLS>;

// Four generations of the five-cell parity rule from a red, a green and a blue seed; the cells
// hold 0xRRGGBB, and 0 is an empty cell.
IconField GrowIconField();

// Pixel (x, y), counted from the top-left, of the icon drawn at size x size pixels, as opaque
// 0xAARRGGBB: each cell covers size / ICON_CELLS pixels square. The size is at least
// ICON_CELLS; where it is no multiple of it, cells differ in width by one pixel.
std::uint32_t IconPixelAt(const IconField& field, int size, int x, int y);
