// Many generations at once. Over the bits of a cell one generation is the linear map
// T = I + L + R + U + D (the cell and its four neighbours, added modulo 2), and since the shifts
// commute and squaring is additive modulo 2, T to the power 2^k is I + L^(2^k) + R^(2^k) +
// U^(2^k) + D^(2^k): the same five-cell rule with the neighbours 2^k cells away on the torus. n
// generations are therefore one such sweep for each bit set in n.
#pragma once

#include <cstdint>

#include "core/cell_colour.h"
#include "core/progress_sink.h"

// Advances the live area of width x height of the planes cur and next (column-major with
// GRID_MAX_Y cells per column) by n generations, in one sweep per bit set in n. Afterwards both
// planes hold the result in the live area, as after n single generations; neither is touched
// outside it. Over the whole jump the progress positions 0 to 2 x width - 1 are set once each
// and in order, the same course as one generation's compute and copy phases, spread over the
// sweeps in proportion to their columns. With n == 0, or no live cells, nothing happens.
void ParityJump(COLORREF* cur, COLORREF* next, int width, int height, std::uint64_t n,
                const CProgressSink& progress);
