// The program icon's cells and how they are laid out at a given size.
#include "shell/icon_pattern.h"

namespace {

// Red, amber, green and blue: far apart in hue and in lightness, so that neighbours stay
// distinct even on a display that shows colours poorly, and none of them close to the dark frame
// or the light edge.
constexpr std::uint32_t CELL_COLOURS[ICON_CELLS] = {0xE02A2A, 0xFFC21A, 0x22B04A, 0x3A80FF};

// Where along one side pixel p falls: -2 in the edge, -1 in the frame, or the cell's index.
int CellAlong(int size, int p) {
  const int ring = size / ICON_SMALLEST;
  const int from_side = p < size - 1 - p ? p : size - 1 - p;
  if (from_side < ring) return -2;
  if (from_side < 2 * ring) return -1;
  // The cells divide the inside evenly, each starting where its share begins.
  const int inside = size - 4 * ring;
  return (p - 2 * ring) * ICON_CELLS / inside;
}

}  // namespace

std::uint32_t IconCellColour(int x, int y) {
  return CELL_COLOURS[(x ^ y) % ICON_CELLS];
}

std::uint32_t IconPixelAt(int size, int x, int y) {
  const int column = CellAlong(size, x);
  const int row = CellAlong(size, y);
  std::uint32_t colour;
  if (column == -2 || row == -2)
    colour = ICON_EDGE;
  else if (column == -1 || row == -1)
    colour = ICON_FRAME;
  else
    colour = IconCellColour(column, row);
  return 0xFF000000u | colour;
}
