// A minimal PNG encoder: 8-bit RGBA, no interlace, the image data kept in uncompressed
// (stored) deflate blocks. It needs nothing but the standard library, which is all the icon
// tool that runs during the build may rely on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The PNG file of a width x height image whose pixels, in rows from the top, are 0xAARRGGBB.
std::vector<std::uint8_t> EncodePng(int width, int height, const std::uint32_t* pixels);

// Writes bytes to a file; false when the file cannot be written whole.
bool WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
