// What every fuzz target that decodes pictures demands of the result: a picture that comes back
// is whole, within the limit and made of plain colours; a refusal always says why. A breach
// ends the run with one line that names the target.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "picture/picture.h"

[[noreturn]] inline void FuzzFail(const char* target, const char* what, long a = 0, long b = 0,
                                  long c = 0, long d = 0) {
  std::fprintf(stderr, "%s: %s (%ld, %ld, %ld, %ld)\n", target, what, a, b, c, d);
  std::abort();
}

inline void CheckLoadedPicture(const char* target, const CImageLoadResult& result,
                               std::int64_t maxPixels) {
  if (!result.ok) {
    if (result.error.empty()) FuzzFail(target, "a refused file comes without a reason");
    return;
  }
  const CLoadedImage& image = result.image;
  if (image.width <= 0 || image.height <= 0)
    FuzzFail(target, "empty picture", image.width, image.height);
  const std::int64_t pixels = std::int64_t{image.width} * image.height;
  if (pixels > maxPixels) FuzzFail(target, "picture over the limit", image.width, image.height);
  if (image.pixels.size() != static_cast<std::size_t>(pixels)) {
    FuzzFail(target, "pixel count differs from width x height", image.width, image.height,
             static_cast<long>(image.pixels.size()));
  }
  for (COLORREF c : image.pixels) {
    if ((c >> 24) != 0) FuzzFail(target, "pixel with a top byte", static_cast<long>(c));
  }
}
