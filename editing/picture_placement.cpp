// The copy walks each column downwards, in the plane's own column-major order.
#include "editing/picture_placement.h"

#include <algorithm>

#include "core/cell_grid.h"

void PlacePicture(COLORREF* cells, int width, int height, const CLoadedImage& image) {
  const int x0 = (width - image.width) / 2;
  const int y0 = (height - image.height) / 2;
  // A larger picture makes x0 negative: width 10 and picture 14 give x0 = -2, so picture columns 2
  // to 11 land in cells 0 to 9.
  const int firstI = std::max(0, -x0);
  const int endI = std::min(image.width, width - x0);
  const int firstJ = std::max(0, -y0);
  const int endJ = std::min(image.height, height - y0);
  for (int i = firstI; i < endI; ++i) {
    COLORREF* column = cells + CellIndex(x0 + i, 0);
    // The mask clears the top byte, keeping the three colour bytes.
    for (int j = firstJ; j < endJ; ++j) column[y0 + j] = image.Pixel(i, j) & 0xFFFFFFu;
  }
}
