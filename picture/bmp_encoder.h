// Encoding a picture as an uncompressed 24-bit Windows bitmap (BMP), one pixel per cell, in
// plain C++: what Save image writes, and what the program's own decoder reads back cell for cell.
#pragma once

#include <cstdint>
#include <vector>

#include "picture/picture.h"

// The whole file: a 14-byte file header, a 40-byte information header and the rows from the
// bottom up, three bytes a pixel (blue, green, red), each row padded to a multiple of 4 bytes.
std::vector<std::uint8_t> EncodeBmp24(const CLoadedImage& image);
