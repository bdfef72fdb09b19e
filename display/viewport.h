// The viewport's arithmetic: how many columns and rows a zoom shows, the origin kept inside the
// live area, the zoom's limits and its label. Plain functions of the live size and the view.
#pragma once

#include <string_view>

inline constexpr int ZOOM_MIN = 1;
inline constexpr int ZOOM_MAX = 40;

// The number of visible columns or rows of a live extent at a zoom, rounded up.
constexpr int VisibleCount(int extent, int zoom) {
  return (extent + zoom - 1) / zoom;
}

// An origin coordinate kept so that the visible count of cells from it lies inside the extent.
constexpr int ClampOrigin(int origin, int extent, int visible) {
  if (origin < 0) origin = 0;
  if (origin > extent - visible) origin = extent - visible;
  return origin;
}

// Room for the zoom label: "x" and up to two digits, with room to spare.
constexpr int ZOOM_TEXT_CAPACITY = 8;

// Writes the zoom label, "x" followed by the zoom, into text; returns the text.
std::string_view ZoomText(char (&text)[ZOOM_TEXT_CAPACITY], int zoom);
