// The one place where our pixels meet Qt's: cell colours keep red in the low byte, Qt's RGB32
// keeps blue there; icon images are 0xAARRGGBB, Qt's ARGB32 already.
#pragma once

#include <QImage>

#include "platform/gdi.h"
#include "platform/resource_lookup.h"

// Copies cell colours into an image of the same size in Qt's RGB32 order (0xFFRRGGBB), the
// order the screen takes without a further conversion.
inline void CellsToRgb32(const CBitmap& bitmap, QImage& image) {
  const COLORREF* in = bitmap.Bits();
  for (int y = 0; y < bitmap.Height(); ++y) {
    auto* out = reinterpret_cast<quint32*>(image.scanLine(y));
    for (int x = 0; x < bitmap.Width(); ++x) {
      const COLORREF c = in[x];
      out[x] = 0xFF000000u | (c & 0x00FF00u) | ((c & 0xFFu) << 16) | ((c >> 16) & 0xFFu);
    }
    in += bitmap.Width();
  }
}

inline QImage IconToImage(const IconImage& icon) {
  return QImage(reinterpret_cast<const uchar*>(icon.pixels), icon.size, icon.size,
                static_cast<qsizetype>(icon.size) * 4, QImage::Format_ARGB32)
      .copy();
}
