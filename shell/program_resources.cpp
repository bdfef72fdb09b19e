// The program's resources: the two dialog layouts, the About entry's text and the program
// icon, whose images are a small colour parity pattern grown from three seed cells.
#include <array>
#include <cstdint>

#include "platform/resource_lookup.h"
#include "shell/dialog_layouts.h"
#include "shell/resource_ids.h"

namespace {

constexpr int ICON_CELLS = 16;
using IconField = std::array<std::uint32_t, ICON_CELLS * ICON_CELLS>;

// Four generations of the five-cell parity rule from a red, a green and a blue seed.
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
          return field[((cy + ICON_CELLS) % ICON_CELLS) * ICON_CELLS + (cx + ICON_CELLS) % ICON_CELLS];
        };
        next[y * ICON_CELLS + x] = at(x, y) ^ at(x - 1, y) ^ at(x + 1, y) ^ at(x, y - 1) ^ at(x, y + 1);
      }
    }
    field = next;
  }
  return field;
}

// Cells drawn on a dark ground, each cell scale x scale pixels, opaque.
template <int SIZE>
std::array<std::uint32_t, SIZE * SIZE> IconPixels(const IconField& field) {
  constexpr int scale = SIZE / ICON_CELLS;
  std::array<std::uint32_t, SIZE * SIZE> pixels{};
  for (int y = 0; y < SIZE; ++y) {
    for (int x = 0; x < SIZE; ++x) {
      const std::uint32_t cell = field[(y / scale) * ICON_CELLS + x / scale];
      pixels[y * SIZE + x] = 0xFF000000u | (cell != 0 ? cell : 0x202030u);
    }
  }
  return pixels;
}

const IconField ICON_FIELD = GrowIconField();
const auto ICON_32 = IconPixels<32>(ICON_FIELD);
const auto ICON_16 = IconPixels<16>(ICON_FIELD);
const IconResource MAIN_ICON = {{32, ICON_32.data()}, {16, ICON_16.data()}};

}  // namespace

const DialogTemplate* FindDialogResource(UINT id) {
  if (id == IDD_ABOUTBOX) return &ABOUT_DIALOG;
  if (id == IDD_AUTOMATON_DIALOG) return &MAIN_DIALOG;
  return nullptr;
}

const char* FindStringResource(UINT id) {
  return id == IDS_ABOUTBOX ? "&About Mottle..." : nullptr;
}

HICON FindIconResource(UINT id) { return id == IDR_MAINFRAME ? &MAIN_ICON : nullptr; }
