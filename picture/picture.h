// A picture as the program holds it in memory, and what a reader of pictures answers: either a
// picture or the reason there is none, in words a message can show after the file's name.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "picture/colour.h"

// A decoded picture: width x height colours in rows from the top, red in the low byte.
struct CLoadedImage {
  int width = 0;
  int height = 0;
  std::vector<COLORREF> pixels;
  COLORREF Pixel(int i, int j) const { return pixels[static_cast<std::size_t>(j) * width + i]; }
};

// Either a picture or the reason it could not be read.
struct CImageLoadResult {
  bool ok = false;
  CLoadedImage image;
  std::string error;
};
