// Reading a BMP picture from any byte source through Qt's BMP reader alone, with a limit on
// the pixels accepted that is checked from the header before anything is decoded.
#pragma once

#include <QIODevice>

#include "platform/platform.h"

CImageLoadResult ReadBitmap(QIODevice& device, std::int64_t maxPixels);
