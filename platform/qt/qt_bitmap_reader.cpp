// The BMP reader: every variant Qt's BMP plugin reads, pixels returned as cell colours in
// rows from the top.
#include "platform/qt/qt_bitmap_reader.h"

#include <QImageReader>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/qt/qt_pixels.h"

namespace {

// Qt's BMP reader stops at the end of a short file and still reports success, leaving the rows
// it never read as whatever memory held. For an uncompressed picture the headers say how long
// the file must be, so a short one is refused before decoding. Run-length coded pictures and
// sources of unknown length are left to Qt.
bool EndsBeforeItsPixels(QIODevice& device) {
  if (device.isSequential()) return false;
  const QByteArray head = device.peek(34);
  if (head.size() < 34) return false;
  const auto at = [&head](int offset, int bytes) {
    std::uint32_t v = 0;
    for (int k = bytes - 1; k >= 0; --k) v = v << 8 | static_cast<std::uint8_t>(head[offset + k]);
    return v;
  };
  const std::uint32_t infoSize = at(14, 4);
  std::int64_t width, height, bits, compression;
  if (infoSize == 12) {  // the old header with 16-bit sizes
    width = at(18, 2);
    height = at(20, 2);
    bits = at(24, 2);
    compression = 0;
  } else {
    width = static_cast<std::int32_t>(at(18, 4));
    height = std::abs(static_cast<std::int64_t>(static_cast<std::int32_t>(at(22, 4))));
    bits = at(28, 2);
    compression = at(30, 4);
  }
  constexpr std::int64_t BI_RGB = 0, BI_BITFIELDS = 3;
  if (compression != BI_RGB && compression != BI_BITFIELDS) return false;
  if (width <= 0 || height <= 0 || bits <= 0) return false;
  const std::int64_t rowBytes = (width * bits + 31) / 32 * 4;
  // Divided rather than multiplied: the headers may claim sizes whose product overflows.
  const std::int64_t pixelBytes = device.size() - static_cast<std::int64_t>(at(10, 4));
  return pixelBytes < 0 || pixelBytes / rowBytes < height;
}

}  // namespace

CImageLoadResult ReadBitmap(QIODevice& device, std::int64_t maxPixels) {
  CImageLoadResult result;
  // Read from the untouched headers, before the reader moves on from them.
  const bool shortFile = EndsBeforeItsPixels(device);
  QImageReader reader(&device, "bmp");
  reader.setAutoDetectImageFormat(false);
  QSize size = reader.size();
  // A top-down picture stores a negative height, and Qt's handler reports it as stored.
  if (size.height() < 0) size.setHeight(-size.height());
  if (!size.isValid() || size.isEmpty()) {
    result.error = "it is not a BMP picture";
    return result;
  }
  if (static_cast<std::int64_t>(size.width()) * size.height() > maxPixels) {
    result.error = "the picture is larger than " + std::to_string(maxPixels) + " pixels";
    return result;
  }
  if (shortFile) {
    result.error = "the file ends before its picture does";
    return result;
  }
  // Qt's own allocation limit, in megabytes, must not refuse what ours lets through.
  QImageReader::setAllocationLimit(
      static_cast<int>(std::max<std::int64_t>(256, maxPixels * 4 / (1024 * 1024) + 1)));
  // Qt writes only the pixels the file holds and leaves the others, such as those a run-length
  // delta skips, as the picture's memory was. Decoding into a picture of the promised size and
  // format that starts at zero, which the reader then reuses, makes them index 0 or black.
  QImage decoded(size, reader.imageFormat());
  decoded.fill(0);
  if (!reader.read(&decoded)) decoded = QImage();
  const QImage image = decoded.convertToFormat(QImage::Format_RGB32);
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
