// The program icon's parity pattern and how it is drawn at a given size.
#include "shell/icon_pattern.h"

namespace {

constexpr std::uint32_t ICON_GROUND = 0x202030;

}  // namespace

IconField GrowIconField() {
  IconField field{};
  field[7 * ICON_CELLS + 7] = 0xFF0000;
  field[8 * ICON_CELLS + 8] = 0x00FF00;
  field[7 * ICON_CELLS + 8] = 0x0000FF;
  for (int generation = 0; generation < 4; ++generation) {
    IconField next{};
    for (int y = 0; y < ICON_CELLS; ++y) {
      for (int x = 0; x < ICON_CELLS; ++x) {
        const auto at = [&](int cx, int cy) {
          return field[((cy + ICON_CELLS) % ICON_CELLS) * ICON_CELLS +
                       (cx + ICON_CELLS) % ICON_CELLS];
        };
        next[y * ICON_CELLS + x] =
            at(x, y) ^ at(x - 1, y) ^ at(x + 1, y) ^ at(x, y - 1) ^ at(x, y + 1);
      }
    }
    field = next;
  }
  return field;
}

std::uint32_t IconPixelAt(const IconField& field, int size, int x, int y) {
  // Each pixel shows the cell its position falls in; at a size that is no multiple of the cell
  // count (24 pixels for Windows) the cells are one or two pixels wide, and none is left out.
  const std::uint32_t cell = field[(y * ICON_CELLS / size) * ICON_CELLS + x * ICON_CELLS / size];
  return 0xFF000000u | (cell != 0 ? cell : ICON_GROUND);
}
