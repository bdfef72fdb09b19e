// Decoding a Windows or OS/2 bitmap (BMP) file held in memory into cell colours, in plain C++.
// Every header size (12, 16 to 64, 40, 52, 56, 108, 124 bytes), 1, 2, 4, 8, 16, 24 and 32 bits
// per pixel, colour masks of any contiguous width, and RLE8 and RLE4 coding are read; anything
// else is refused with a reason that names what is not supported. Nothing is allocated or
// decoded before the claimed size has passed the pixel limit.
#pragma once

#include <cstdint>
#include <span>

#include "picture/picture.h"

// The picture in `file`, at most maxPixels pixels, or the reason it cannot be read; a file
// without BMP's magic bytes is refused as no picture that is read (NOT_A_PICTURE_REASON).
CImageLoadResult DecodeBmp(std::span<const std::uint8_t> file, std::int64_t maxPixels);
