// The five-cell parity rule and one generation of it over a plane's live area, with the torus
// wrap at the live size settled once per column so that the loop over a column's interior has
// no branches and vectorises.
#pragma once

#include "core/cell_colour.h"
#include "core/progress_sink.h"

// The exclusive-or of a cell and its four orthogonal neighbours.
constexpr COLORREF ParityOf(COLORREF centre, COLORREF left, COLORREF below, COLORREF right,
                            COLORREF above) {
  return centre ^ left ^ below ^ right ^ above;
}

// One generation over the live area of width x height of the planes cur and next (column-major
// with GRID_MAX_Y cells per column): next gets the rule's result from cur and cur then gets
// next back, neither touched outside the live area. Sets the compute phase's progress position
// for every column, then the copy phase's, in column order.
void ParityGeneration(COLORREF* cur, COLORREF* next, int width, int height,
                      const CProgressSink& progress);
