// CClipboardContent: what the system clipboard holds, as a layer reads it for a paste. A layer
// reports the first of what it finds in its order of preference: a picture's bytes as the file
// of its format would hold them, files copied as a file manager copies them, or text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dropped_item.h"

struct CClipboardContent {
  enum class Kind { Nothing, Picture, Files, Text };
  Kind kind = Kind::Nothing;
  // A picture: the name of its format as the clipboard offered it ("PNG", "BMP", "JPEG", "GIF"),
  // how many bytes it offered, and those bytes, read only when they were within the limit the
  // reader was given (so a picture over it is told by its size alone).
  std::string format{};
  std::int64_t size = 0;
  std::vector<std::uint8_t> bytes{};
  // Files, in the order they were copied.
  std::vector<CDroppedItem> files{};
  // Text, UTF-8.
  std::string text{};
};
