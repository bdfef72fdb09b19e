// The five-cell parity rule on one column of a plane, with the torus wrap at the live size
// settled once per column so that the loop over the column's interior has no branches and
// vectorises.
#pragma once

#include "core/progress_sink.h"
#include "platform/afx_types.h"

// The exclusive-or of a cell and its four orthogonal neighbours.
constexpr COLORREF ParityOf(COLORREF centre, COLORREF left, COLORREF below, COLORREF right,
                            COLORREF above) {
  return centre ^ left ^ below ^ right ^ above;
}

// Writes next(x, y) for every y below height from the planes cur and next (column-major with
// GRID_MAX_Y cells per column), wrapping at width x height.
void ComputeParityColumn(const COLORREF* cur, COLORREF* next, int x, int width, int height);

// Copies rows 0 to height - 1 of column x from one plane to the other.
void CopyLiveColumn(const COLORREF* from, COLORREF* to, int x, int height);

// One generation over the live area of width x height: next gets the rule's result from cur and
// cur then gets next back, neither touched outside the live area. Sets the compute phase's
// progress position for every column, then the copy phase's, in column order.
void ParityGeneration(COLORREF* cur, COLORREF* next, int width, int height,
                      const CProgressSink& progress);
