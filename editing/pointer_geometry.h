// The arithmetic of the pointer over the picture area: which cell lies under a point, the
// read-out that names it, and where a right drag moves the view origin. Plain functions of the
// picture rectangle, the zoom and the origin.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/window_types.h"

// The screen cell under a point inside the picture area, counted from its top-left corner.
constexpr CPoint ScreenCellAt(const CRect& picture, int zoom, CPoint p) {
  return CPoint{(p.x - picture.left) / zoom, (p.y - picture.top) / zoom};
}

// The field cell under a point inside the picture area, for a view whose origin is given.
constexpr CPoint FieldCellAt(const CRect& picture, int zoom, CPoint origin, CPoint p) {
  const CPoint screen = ScreenCellAt(picture, zoom, p);
  return CPoint{origin.x + screen.x, origin.y + screen.y};
}

// Room for the longest read-out: two signed 32-bit numbers, the brackets and "Drag".
constexpr std::size_t READ_OUT_CAPACITY = 40;

// Writes "(column;row)", with "Drag" appended while dragging, into text; returns the text.
std::string_view FormatReadOut(char (&text)[READ_OUT_CAPACITY], CPoint cell, bool dragging);

// The origin after a right drag from start to end: moved against the drag by whole cells, each
// division truncated toward zero, not yet clamped to the live area.
constexpr CPoint PannedOrigin(CPoint origin, CPoint start, CPoint end, int zoom) {
  return CPoint{origin.x + (start.x - end.x) / zoom, origin.y + (start.y - end.y) / zoom};
}
