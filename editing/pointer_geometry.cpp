// The read-out's text.
#include "editing/pointer_geometry.h"

#include <cstdio>

std::string_view FormatReadOut(char (&text)[READ_OUT_CAPACITY], CPoint cell, bool dragging) {
  const int length =
      std::snprintf(text, READ_OUT_CAPACITY, "(%d;%d)%s", cell.x, cell.y, dragging ? "Drag" : "");
  // snprintf's count leaves out the terminator; the view points into text, so that buffer must
  // outlive it.
  return std::string_view(text, static_cast<std::size_t>(length));
}
