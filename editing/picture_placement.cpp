// The copy walks each column downwards, in the plane's own column-major order.
#include "editing/picture_placement.h"

#include "core/cell_grid.h"
#include "picture/picture_fit.h"

void PlacePicture(COLORREF* cells, int width, int height, const CLoadedImage& image) {
  // Negative for a larger picture, truncated toward zero: width 10 and image.width 15 give -2, so
  // picture column 2 lands in field column 0.
  const int x0 = (width - image.width) / 2;
  const int y0 = (height - image.height) / 2;
  const CPictureSpan columns = PlacedSpan(image.width, width);
  const CPictureSpan rows = PlacedSpan(image.height, height);
  for (int i = columns.first; i < columns.end; ++i) {
    COLORREF* column = cells + CellIndex(x0 + i, 0);
    // The mask clears the top byte, leaving only the three colour bytes in the cell.
    for (int j = rows.first; j < rows.end; ++j) column[y0 + j] = image.Pixel(i, j) & 0xFFFFFFu;
  }
}
