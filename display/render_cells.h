// The redraw of the visible cells into a back buffer, as plain functions of the plane, the view
// and the target, so that it runs and is measured without a window.
#pragma once

#include "core/progress_sink.h"
#include "display/viewport.h"
#include "platform/gdi.h"
#include "platform/window_types.h"

// What a redraw reads: the current plane (column-major, GRID_MAX_Y cells per column), its live
// size, the zoom and the view origin, which must lie inside the limits that ClampView keeps.
struct CellView {
  const COLORREF* cells;
  int width;
  int height;
  int zoom;
  int viewX;
  int viewY;
};

// What it writes: pixel rows from the top, stride pixels apart, each pixel a cell colour (red in
// the low byte). A null bits, or a buffer smaller than the live size, gets no pixels.
struct PixelTarget {
  COLORREF* bits;
  int stride;
  int width;
  int height;
  COLORREF gridColour;
};

// Draws one cell, as the pointer paints it: at zoom 1 one pixel, otherwise a z x z square at
// screen cell (i, j) and, above zoom 5, its grid lines in the grid brush's colour.
void DrawSingleCell(CDC& dc, const CBrush& grid, int zoom, int i, int j, COLORREF colour);

// Draws every visible cell over the live size of the target, the picture cell-by-cell drawing
// ends with: at zoom 1 one pixel per cell; above it a z x z square per cell and, above zoom 5, a
// grid line on every multiple of the zoom; cut at the live size, covering it entirely. Sets the
// redraw's progress position at the start of each visible column, in column order.
void RenderVisibleCells(const CellView& view, const PixelTarget& target,
                        const CProgressSink& progress);
