// The program's resources, linked in with it: dialog layouts, strings and icons by number.
// The platform looks them up here; the program defines them.
#pragma once

#include <cstdint>

#include "platform/dialog_template.h"
#include "platform/window_types.h"

// One image of an icon: size x size pixels in rows from the top, 0xAARRGGBB with alpha.
struct IconImage {
  int size;
  const std::uint32_t* pixels;
};

// An icon resource: its images, largest first.
struct IconResource {
  IconImage large;
  IconImage small;
};
using HICON = const IconResource*;

// Each returns null when the program has no resource of that number.
const DialogTemplate* FindDialogResource(UINT id);
const char* FindStringResource(UINT id);
HICON FindIconResource(UINT id);
