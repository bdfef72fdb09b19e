// The program's resources: the dialog layouts, the About entry's text and the program
// icon, whose images are drawn from the picture of shell/icon_pattern.h.
#include <array>
#include <cstdint>

#include "platform/resource_lookup.h"
#include "shell/dialog_layouts.h"
#include "shell/icon_pattern.h"
#include "shell/resource_ids.h"

namespace {

// The icon's picture at SIZE x SIZE pixels, opaque.
template <int SIZE>
std::array<std::uint32_t, SIZE * SIZE> IconPixels() {
  std::array<std::uint32_t, SIZE * SIZE> pixels{};
  for (int y = 0; y < SIZE; ++y) {
    for (int x = 0; x < SIZE; ++x) pixels[y * SIZE + x] = IconPixelAt(SIZE, x, y);
  }
  return pixels;
}

const auto ICON_32 = IconPixels<32>();
const auto ICON_16 = IconPixels<16>();
const IconResource MAIN_ICON = {{32, ICON_32.data()}, {16, ICON_16.data()}};

}  // namespace

const DialogTemplate* FindDialogResource(UINT id) {
  if (id == IDD_ABOUTBOX) return &ABOUT_DIALOG;
  if (id == IDD_AUTOMATON_DIALOG) return &MAIN_DIALOG;
  if (id == IDD_GOTO) return &GOTO_DIALOG;
  return nullptr;
}

const char* FindStringResource(UINT id) {
  return id == IDS_ABOUTBOX ? "&About Mottle..." : nullptr;
}

HICON FindIconResource(UINT id) {
  return id == IDR_MAINFRAME ? &MAIN_ICON : nullptr;
}
