// The zoom label's text.
#include "display/viewport.h"

#include <charconv>

std::string_view ZoomText(char (&text)[ZOOM_TEXT_CAPACITY], int zoom) {
  text[0] = 'x';
  const auto end = std::to_chars(text + 1, text + ZOOM_TEXT_CAPACITY, zoom).ptr;
  // to_chars writes no terminator, and the view lasts only as long as the caller's buffer.
  return std::string_view(text, static_cast<std::size_t>(end - text));
}
