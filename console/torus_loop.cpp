// The torus loop: two fixed grids, a synchronous parity step with wrapped indices, and the
// text of a generation built in a fixed buffer, so nothing is allocated however long it runs.
#include "console/torus_loop.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "console/console_io.h"

namespace {

using Grid = std::int32_t[TORUS_CELLS];

// 23 rows of 23 digits and a newline, "#", and at most 11 characters of a 32-bit number.
constexpr int ROW_TEXT = TORUS_SIZE + 1;
constexpr int GENERATION_TEXT_MAX = TORUS_SIZE * ROW_TEXT + 1 + 11;

int WrapIndex(int v) {
  return v < 0 ? v + TORUS_SIZE : v % TORUS_SIZE;
}

void StepTorus(TorusNeighbourhood neighbourhood, const Grid& current, Grid& next) {
  for (int r = 0; r < TORUS_SIZE; ++r) {
    const std::int32_t* above = current + WrapIndex(r - 1) * TORUS_SIZE;
    const std::int32_t* row = current + r * TORUS_SIZE;
    const std::int32_t* below = current + WrapIndex(r + 1) * TORUS_SIZE;
    for (int c = 0; c < TORUS_SIZE; ++c) {
      const int left = WrapIndex(c - 1);
      const int right = WrapIndex(c + 1);
      std::int32_t value = row[c] ^ above[c] ^ row[right] ^ below[c] ^ row[left];
      if (neighbourhood == TorusNeighbourhood::Moore) {
        value ^= above[left] ^ above[right] ^ below[left] ^ below[right];
      }
      next[r * TORUS_SIZE + c] = value;
    }
  }
}

int FormatTorus(const Grid& cells, std::int32_t generation, char* text) {
  char* out = text;
  for (int r = 0; r < TORUS_SIZE; ++r) {
    for (int c = 0; c < TORUS_SIZE; ++c) {
      *out++ = static_cast<char>('0' + cells[r * TORUS_SIZE + c]);
    }
    *out++ = '\n';
  }
  const int length = static_cast<int>(out - text);
  return length + std::snprintf(out, GENERATION_TEXT_MAX + 1 - length, "#%d", generation);
}

}  // namespace

int RunTorus(const TorusVariant& variant) {
  Grid current = {};
  Grid next;
  char text[GENERATION_TEXT_MAX + 1];

  PrepareConsoleOutput();
  for (const TorusCell& seed : variant.seeds) {
    current[seed.row * TORUS_SIZE + seed.column] = 1;
  }
  std::int32_t generation = 0;
  for (;;) {
    const int length = FormatTorus(current, generation, text);
    if (!ShowGeneration(variant.name, text, static_cast<std::size_t>(length))) {
      return IO_FAILED_STATUS;
    }
    StepTorus(variant.neighbourhood, current, next);
    std::memcpy(current, next, sizeof current);
    const AdvanceKey key = ReadAdvanceKey(variant.name);
    if (key != AdvanceKey::Next) {
      return key == AdvanceKey::Quit ? 0 : IO_FAILED_STATUS;
    }
    // Counted in unsigned arithmetic so that a run past 2^31 generations wraps to
    // negative numbers instead of overflowing.
    generation = static_cast<std::int32_t>(static_cast<std::uint32_t>(generation) + 1U);
  }
}
