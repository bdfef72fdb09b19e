// The traffic floor of one generation, for the window benchmarks to divide by in the same run:
// each column of the current plane copied to the next one and straight back, so that one
// plane is read from memory and two are written, as the fused step does. The median of many
// rounds, in microseconds, so that a moment of load on the shared machine weighs little.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "core/cell_grid.h"

inline double TrafficFloorMicros(int width, int height, int rounds = 2000) {
  struct Planes {
    alignas(64) COLORREF cur[GRID_CELLS];
    alignas(64) COLORREF next[GRID_CELLS];
  };
  auto p = std::make_unique<Planes>();
  for (int k = 0; k < GRID_CELLS; ++k) p->cur[k] = static_cast<COLORREF>(k * 2654435761u);
  const std::size_t bytes = static_cast<std::size_t>(height) * sizeof(COLORREF);
  std::vector<double> times;
  times.reserve(static_cast<std::size_t>(rounds));
  for (int r = 0; r < rounds; ++r) {
    const auto start = std::chrono::steady_clock::now();
    for (int x = 0; x < width; ++x) {
      std::memcpy(p->next + CellIndex(x, 0), p->cur + CellIndex(x, 0), bytes);
      std::memcpy(p->cur + CellIndex(x, 0), p->next + CellIndex(x, 0), bytes);
    }
    // Keeps the copies from being dropped as unused.
    asm volatile("" : : "r"(p->cur) : "memory");
    times.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
            .count());
  }
  std::nth_element(times.begin(), times.begin() + rounds / 2, times.end());
  return times[static_cast<std::size_t>(rounds / 2)];
}
