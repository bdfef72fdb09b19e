// Placing a picture into the live area of a cell plane: its top-left pixel at
// ((width - w) / 2, (height - h) / 2), one pixel per cell, no wrap and no scaling. What falls
// outside the live area is dropped, so a picture larger than the field keeps its middle in the
// middle; no cell outside the live area is ever written.
#pragma once

#include "picture/picture.h"

void PlacePicture(COLORREF* cells, int width, int height, const CLoadedImage& image);
