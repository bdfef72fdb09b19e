// The BMP reader: every variant Qt's BMP plugin reads, pixels returned as cell colours in
// rows from the top.
#include "platform/qt/qt_bitmap_reader.h"

#include <QImageReader>

#include <algorithm>
#include <string>

#include "platform/qt/qt_pixels.h"

CImageLoadResult ReadBitmap(QIODevice& device, std::int64_t maxPixels) {
  CImageLoadResult result;
  QImageReader reader(&device, "bmp");
  reader.setAutoDetectImageFormat(false);
  const QSize size = reader.size();
  if (!size.isValid() || size.isEmpty()) {
    result.error = "it is not a BMP picture";
    return result;
  }
  if (static_cast<std::int64_t>(size.width()) * size.height() > maxPixels) {
    result.error = "the picture is larger than " + std::to_string(maxPixels) + " pixels";
    return result;
  }
  // Qt's own allocation limit, in megabytes, must not refuse what ours lets through.
  QImageReader::setAllocationLimit(
      static_cast<int>(std::max<std::int64_t>(256, maxPixels * 4 / (1024 * 1024) + 1)));
  const QImage image = reader.read().convertToFormat(QImage::Format_RGB32);
  if (image.isNull()) {
    result.error = reader.errorString().toStdString();
    if (result.error.empty()) result.error = "the picture data is damaged";
    return result;
  }
  result.image.width = image.width();
  result.image.height = image.height();
  result.image.pixels.resize(static_cast<std::size_t>(image.width()) * image.height());
  for (int j = 0; j < image.height(); ++j) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(j));
    COLORREF* out = result.image.pixels.data() + static_cast<std::size_t>(j) * image.width();
    for (int i = 0; i < image.width(); ++i) out[i] = CellFromRgb(line[i]);
  }
  result.ok = true;
  return result;
}
