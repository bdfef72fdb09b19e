// The program icon's picture: four by four large cells in four saturated colours, each cell the
// parity (exclusive or) of its column and row number, so that no two side-by-side cells share
// a colour; inside a dark frame that sets it off from light panels and a light edge that sets it
// off from dark ones. The window's icon and the desktop's PNG icons are both drawn from it, so
// they show the same picture at every size.
#pragma once

#include <cstdint>

// Cells on each side of the picture.
constexpr int ICON_CELLS = 4;
// The smallest size the picture is drawn at: one pixel of light edge and one of dark frame on
// each side around cells of three pixels.
constexpr int ICON_SMALLEST = 16;

// The outermost ring of pixels and the ring inside it, as 0xRRGGBB.
constexpr std::uint32_t ICON_EDGE = 0xF4F4F4;
constexpr std::uint32_t ICON_FRAME = 0x1A1A24;

// The colour, 0xRRGGBB, of the cell in column x and row y (each 0 to ICON_CELLS - 1).
std::uint32_t IconCellColour(int x, int y);

// Pixel (x, y), counted from the top-left, of the icon drawn at size x size pixels, as opaque
// 0xAARRGGBB. The size is at least ICON_SMALLEST. Edge and frame are each size / 16 pixels
// wide; the cells share what is left, each a block of whole pixels, so at a size that is no
// multiple of 16 the cells may differ in width by a pixel but none is blurred.
std::uint32_t IconPixelAt(int size, int x, int y);
