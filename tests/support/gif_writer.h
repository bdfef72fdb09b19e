// Writes GIF files for test fixtures: a global palette, one frame or more of palette indices
// over the whole picture (or declared over it and left empty), and a transparent index. The image
// data are plain LZW codes that never let the code table grow past its first width (a clear code
// comes first), so the writer needs no compressor and every code in the file is one pixel.
#pragma once

#include <cstdint>
#include <vector>

#include "picture/colour.h"

struct GifImage {
  int width = 0;
  int height = 0;
  // At most 256 colours, red in the low byte; written padded with black to a power of two.
  std::vector<COLORREF> palette;
  // Each frame's width x height palette indices in rows from the top.
  std::vector<std::vector<std::uint8_t>> frames;
  // The index that shows nothing, or -1 for none.
  int transparentIndex = -1;
  // Frames written after those, each over the whole picture too but with image data that end
  // at once (a clear code, then the end), as a hostile file declares frames of any size in a
  // few bytes.
  int emptyFrames = 0;
};

std::vector<std::uint8_t> GifBytes(const GifImage& image);

// Where the first frame's image data begin in a file GifBytes wrote: the byte of the LZW
// minimum code size.
std::size_t GifFirstImageData(const GifImage& image);
