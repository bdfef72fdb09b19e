// An item the user dropped on a window or copied to the clipboard as a file, as the layer
// received it: a file of this computer by its path, or an address that names no local file.
#pragma once

#include <string>

struct CDroppedItem {
  bool local = true;  // text is a local path (UTF-8); otherwise it is the address as given
  std::string text;
};
