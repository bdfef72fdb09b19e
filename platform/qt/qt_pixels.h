// The one place where our pixels meet Qt's: cell colours keep red in the low byte, which in
// memory is R, G, B, X, Qt's RGBX8888 format; icon images are 0xAARRGGBB, Qt's ARGB32.
#pragma once

#include <QImage>

#include "platform/gdi.h"
#include "platform/resources.h"

// The back buffer's pixels as an image, without copying them.
inline QImage WrapCells(const CBitmap& bitmap) {
  return QImage(reinterpret_cast<const uchar*>(bitmap.Bits()), bitmap.Width(), bitmap.Height(),
                static_cast<qsizetype>(bitmap.Width()) * 4, QImage::Format_RGBX8888);
}

inline QImage IconToImage(const IconImage& icon) {
  return QImage(reinterpret_cast<const uchar*>(icon.pixels), icon.size, icon.size,
                static_cast<qsizetype>(icon.size) * 4, QImage::Format_ARGB32)
      .copy();
}

// A decoded picture's pixel as a cell colour.
inline COLORREF CellFromRgb(QRgb rgb) {
  return RGB(static_cast<std::uint8_t>(qRed(rgb)), static_cast<std::uint8_t>(qGreen(rgb)),
             static_cast<std::uint8_t>(qBlue(rgb)));
}
