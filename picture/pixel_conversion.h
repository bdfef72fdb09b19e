// Converting a stored pixel to a cell colour: the same arithmetic for every format and layer,
// so that both layers give the same cells for the same file.
#pragma once

#include <cstdint>

#include "picture/colour.h"

// A 16-bit channel rounded to the nearest 8-bit value.
constexpr std::uint8_t Round16To8(std::uint16_t v) {
  return static_cast<std::uint8_t>((std::uint32_t{v} * 255 + 32767) / 65535);
}

// A colour with 8-bit alpha mixed with white: a pixel of alpha a shows a / 255 of its colour
// and (255 - a) / 255 of white, rounded to the nearest level.
constexpr COLORREF MixOverWhite(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  const auto mix = [a](std::uint8_t c) {
    return static_cast<std::uint8_t>((std::uint32_t{c} * a + 255u * (255u - a) + 127) / 255);
  };
  return RGB(mix(r), mix(g), mix(b));
}

static_assert(Round16To8(0) == 0 && Round16To8(65535) == 255 && Round16To8(257 * 7) == 7);
static_assert(MixOverWhite(0, 0, 0, 0) == RGB(255, 255, 255));
static_assert(MixOverWhite(10, 20, 30, 255) == RGB(10, 20, 30));
static_assert(MixOverWhite(0, 0, 0, 128) == RGB(127, 127, 127));
