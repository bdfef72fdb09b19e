// Placing a picture into the live area of a cell plane: its top-left pixel at
// ((width - w) / 2, (height - h) / 2), one pixel per cell, no wrap and no scaling. What falls
// outside the live area is dropped, so a picture larger than the field keeps its middle in the
// middle; no cell outside the live area is ever written.
#pragma once

#include "platform/platform.h"
#include "platform/window_types.h"

// The largest picture that is loaded, in pixels (4096 x 4096): 64 MiB of cells at most. Larger
// pictures are refused before they are decoded.
constexpr std::int64_t MAX_IMPORT_PIXELS = std::int64_t{16} * 1024 * 1024;

void PlacePicture(COLORREF* cells, int width, int height, const CLoadedImage& image);
