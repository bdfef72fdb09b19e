// Decoding and encoding pictures on Qt's image readers and writers. The reader works on the
// bytes in memory with the format forced from their content, and the decoded image is handed
// over a row at a time through a buffer of one row, so that nothing beside Qt's own image is
// ever as large as the picture.
#include "platform/qt/qt_picture_codec.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "picture/picture_header.h"
#include "picture/picture_limits.h"
#include "picture/pixel_conversion.h"

namespace {

// Qt holds the whole decoded picture. A picture with 16-bit channels takes 8 bytes a pixel
// there, so this bound, rather than the pixel limit, decides how large one may be.
constexpr std::int64_t MOST_DECODED_BYTES = 256 * MEBIBYTE;

// Qt's name of the format of the bytes, as their first bytes tell it, for the formats this
// codec reads; empty for any other.
QByteArray FormatOf(std::span<const std::uint8_t> bytes) {
  switch (PictureFormatOf(bytes).value_or(CPictureFormat::Bmp)) {
    case CPictureFormat::Png:
      return "png";
    case CPictureFormat::Jpeg:
      return "jpeg";
    case CPictureFormat::Gif:
      return "gif";
    case CPictureFormat::Bmp:
      break;
  }
  return {};
}

// Qt's colours and ours: the one place where a channel order is converted.
COLORREF FromQt(QRgb c) {
  return MixOverWhite(static_cast<std::uint8_t>(qRed(c)), static_cast<std::uint8_t>(qGreen(c)),
                      static_cast<std::uint8_t>(qBlue(c)), static_cast<std::uint8_t>(qAlpha(c)));
}
COLORREF FromQt(QRgba64 c) {
  return MixOverWhite(Round16To8(c.red()), Round16To8(c.green()), Round16To8(c.blue()),
                      Round16To8(c.alpha()));
}
// An opaque Qt colour in ours: only the order of the channels changes, as MixOverWhite leaves
// an opaque colour as it is.
COLORREF FromOpaqueQt(QRgb c) {
  return ((c >> 16) & 0xFFu) | (c & 0xFF00u) | ((c & 0xFFu) << 16);
}
void ToQt(COLORREF c, uchar* rgb) {
  rgb[0] = GetRValue(c);
  rgb[1] = GetGValue(c);
  rgb[2] = GetBValue(c);
}

bool HasWideChannels(QImage::Format format) {
  return QImage::toPixelFormat(format).bitsPerPixel() > 32 || format == QImage::Format_Grayscale16;
}

// A PNG of 16-bit RGB whose transparency chunk names one colour is read by Qt as if it had an
// alpha channel it does not have, which shifts every pixel. The codec therefore hides that
// chunk from Qt and makes the colour it names transparent itself.
struct CTransparentColour {
  bool set = false;
  quint16 r = 0, g = 0, b = 0;
  bool Matches(QRgba64 c) const { return set && c.red() == r && c.green() == g && c.blue() == b; }
};

quint32 Big32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return quint32{bytes[at]} << 24 | quint32{bytes[at + 1]} << 16 | quint32{bytes[at + 2]} << 8 |
         bytes[at + 3];
}

// Where that chunk lies in a PNG file (from its length field to the end of its CRC) and the
// colour it names, when the file is 16-bit RGB and has one before its image data.
struct CHiddenChunk {
  std::size_t from = 0, to = 0;
  CTransparentColour colour;
};
CHiddenChunk RgbTransparencyChunk(std::span<const std::uint8_t> bytes) {
  CHiddenChunk hidden;
  constexpr std::size_t HEADER_DATA = 8 + 8;
  if (bytes.size() < HEADER_DATA + 13 || bytes[HEADER_DATA + 8] != 16 ||
      bytes[HEADER_DATA + 9] != 2)
    return hidden;
  std::size_t at = 8;
  while (at + 12 <= bytes.size()) {
    const std::size_t size = Big32(bytes, at);
    if (size > bytes.size() - at - 12) break;
    const auto type = std::string(reinterpret_cast<const char*>(&bytes[at + 4]), 4);
    if (type == "IDAT") break;
    if (type == "tRNS" && size == 6) {
      const auto sample = [&](int i) {
        return static_cast<quint16>(bytes[at + 8 + 2 * i] << 8 | bytes[at + 9 + 2 * i]);
      };
      hidden = {at, at + 12 + size, {true, sample(0), sample(1), sample(2)}};
      break;
    }
    at += 12 + size;
  }
  return hidden;
}

// The file's bytes in memory without the range [from, to), read in place.
class CBytesWithout : public QIODevice {
 public:
  CBytesWithout(std::span<const std::uint8_t> bytes, std::size_t from, std::size_t to)
      : m_bytes(bytes), m_from(from), m_gap(to - from) {}
  bool isSequential() const override { return false; }
  qint64 size() const override { return static_cast<qint64>(m_bytes.size() - m_gap); }
  bool seek(qint64 pos) override {
    m_pos = static_cast<std::size_t>(pos);
    return QIODevice::seek(pos);
  }

 protected:
  qint64 readData(char* data, qint64 maxSize) override {
    qint64 done = 0;
    while (done < maxSize && m_pos < static_cast<std::size_t>(size())) {
      const std::size_t source = m_pos < m_from ? m_pos : m_pos + m_gap;
      const std::size_t end = m_pos < m_from ? m_from : m_bytes.size();
      const std::size_t n = std::min<std::size_t>(end - source, maxSize - done);
      std::memcpy(data + done, &m_bytes[source], n);
      done += static_cast<qint64>(n);
      m_pos += n;
    }
    return done;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  std::span<const std::uint8_t> m_bytes;
  std::size_t m_from, m_gap;
  std::size_t m_pos = 0;
};

// Row y of the image as stored, in our colours. The common formats are read in place, a row
// without transparency by reordering its channels alone; any other is converted by Qt one row
// at a time, to 16-bit channels where it has more than 8.
void StoredRow(const QImage& image, int y, const CTransparentColour& key,
               std::vector<COLORREF>& out) {
  const int width = image.width();
  out.resize(static_cast<std::size_t>(width));
  const uchar* line = image.constScanLine(y);
  switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32: {
      const auto* pixels = reinterpret_cast<const QRgb*>(line);
      QRgb alpha = 0xFF000000u;
      if (image.format() == QImage::Format_ARGB32) {
        for (int x = 0; x < width; ++x) alpha &= pixels[x];
      }
      if (alpha == 0xFF000000u) {
        for (int x = 0; x < width; ++x) out[x] = FromOpaqueQt(pixels[x]);
      } else {
        for (int x = 0; x < width; ++x) out[x] = FromQt(pixels[x]);
      }
      return;
    }
    case QImage::Format_Grayscale8:
      for (int x = 0; x < width; ++x) out[x] = RGB(line[x], line[x], line[x]);
      return;
    default:
      break;
  }
  QImage row(line, width, 1, image.bytesPerLine(), image.format());
  if (!image.colorTable().isEmpty()) row.setColorTable(image.colorTable());
  if (HasWideChannels(image.format())) {
    const QImage wide = row.convertToFormat(QImage::Format_RGBA64);
    const auto* pixels = reinterpret_cast<const QRgba64*>(wide.constScanLine(0));
    for (int x = 0; x < width; ++x)
      out[x] = key.Matches(pixels[x]) ? RGB(255, 255, 255) : FromQt(pixels[x]);
  } else {
    const QImage plain = row.convertToFormat(QImage::Format_ARGB32);
    const auto* pixels = reinterpret_cast<const QRgb*>(plain.constScanLine(0));
    for (int x = 0; x < width; ++x) out[x] = FromQt(pixels[x]);
  }
}

// Hands the image over as it is shown: Qt's order of an orientation is the mirroring and the
// flip first, then a quarter turn to the right.
void DeliverRows(const QImage& stored, QImageIOHandler::Transformations turn,
                 const CTransparentColour& key, IPictureRows& rows) {
  const bool mirror = turn & QImageIOHandler::TransformationMirror;
  const bool flip = turn & QImageIOHandler::TransformationFlip;
  const int w = stored.width(), h = stored.height();
  std::vector<COLORREF> row;
  if (!(turn & QImageIOHandler::TransformationRotate90)) {
    rows.Begin(w, h);
    for (int y = 0; y < h; ++y) {
      if (!rows.Keeps(y)) continue;
      StoredRow(stored, flip ? h - 1 - y : y, key, row);
      if (mirror) std::reverse(row.begin(), row.end());
      rows.Row(y, row.data());
    }
    return;
  }
  // A shown row is a stored column. Only JPEG files carry an orientation, and Qt decodes them
  // to one of the two formats read in place here; any other is converted as a whole.
  const QImage image =
      stored.format() == QImage::Format_RGB32 || stored.format() == QImage::Format_Grayscale8
          ? stored
          : stored.convertToFormat(QImage::Format_RGB32);
  const bool grey = image.format() == QImage::Format_Grayscale8;
  rows.Begin(h, w);
  row.resize(static_cast<std::size_t>(h));
  for (int y = 0; y < w; ++y) {
    if (!rows.Keeps(y)) continue;
    const int sx = mirror ? w - 1 - y : y;
    for (int x = 0; x < h; ++x) {
      const uchar* line = image.constScanLine(flip ? x : h - 1 - x);
      row[x] = grey ? RGB(line[sx], line[sx], line[sx])
                    : FromOpaqueQt(reinterpret_cast<const QRgb*>(line)[sx]);
    }
    rows.Row(y, row.data());
  }
}

// The size a JPEG of this stored size is decoded at for the request: reduced by the largest of
// libjpeg's own factors (1/2, 1/4, 1/8) that divides both sides exactly, so that Qt takes the
// decoder's output as it is without scaling it again, and that still leaves at least twice the
// fitted size, so that averaging it down stays close to averaging the whole picture.
QSize JpegDecodeSize(QSize stored, bool turned, const CDecodeRequest& request) {
  if (request.fitWidth <= 0 || request.fitHeight <= 0) return stored;
  const QSize shown = turned ? stored.transposed() : stored;
  const double scale = std::min(
      {1.0, double(request.fitWidth) / shown.width(), double(request.fitHeight) / shown.height()});
  const double fittedWidth = std::ceil(shown.width() * scale);
  const double fittedHeight = std::ceil(shown.height() * scale);
  for (int factor : {8, 4, 2}) {
    if (stored.width() % factor == 0 && stored.height() % factor == 0 &&
        shown.width() / factor >= 2 * fittedWidth && shown.height() / factor >= 2 * fittedHeight)
      return stored / factor;
  }
  return stored;
}

}  // namespace

std::optional<std::string> CQtPictureCodec::Decode(std::span<const std::uint8_t> bytes,
                                                   const CDecodeRequest& request,
                                                   IPictureRows& rows) {
  const QByteArray format = FormatOf(bytes);
  if (format.isEmpty()) return std::string("it is not a BMP, PNG, JPEG or GIF picture");
  const CHiddenChunk hidden = format == "png" ? RgbTransparencyChunk(bytes) : CHiddenChunk{};
  CBytesWithout device(bytes, hidden.from, hidden.to);
  device.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
  QImageReader reader(&device, format);
  reader.setAutoDetectImageFormat(false);
  // The orientation is applied as the rows are handed over, so that no turned copy of the
  // picture is ever made beside Qt's own.
  reader.setAutoTransform(false);

  const QSize stored = reader.size();
  if (!stored.isValid() || stored.isEmpty()) return std::string(DAMAGED_PICTURE_REASON);
  const int bitsPerPixel =
      std::max<int>(8, QImage::toPixelFormat(reader.imageFormat()).bitsPerPixel());
  const std::int64_t bytesPerPixel = std::max(4, bitsPerPixel / 8);
  const std::int64_t maxPixels = std::min(request.maxPixels, MOST_DECODED_BYTES / bytesPerPixel);
  if (std::int64_t{stored.width()} * stored.height() > maxPixels)
    return PictureTooLargeReason(stored.width(), stored.height(), maxPixels);
  // Qt refuses on its own to allocate more than this, whatever the header said.
  reader.setAllocationLimit(
      static_cast<int>((maxPixels * bytesPerPixel + MEBIBYTE - 1) / MEBIBYTE));

  const QImageIOHandler::Transformations turn = reader.transformation();
  if (format == "jpeg") {
    const QSize size =
        JpegDecodeSize(stored, turn & QImageIOHandler::TransformationRotate90, request);
    if (size != stored) reader.setScaledSize(size);
  }
  QImage image;
  if (!reader.read(&image) || image.isNull()) return std::string(DAMAGED_PICTURE_REASON);
  DeliverRows(image, turn, hidden.colour, rows);
  return std::nullopt;
}

std::variant<std::vector<std::uint8_t>, std::string> CQtPictureCodec::EncodePng(
    const CLoadedImage& picture) {
  QImage image(picture.width, picture.height, QImage::Format_RGB888);
  if (image.isNull()) return std::string("there is not enough memory for the picture");
  for (int y = 0; y < picture.height; ++y) {
    uchar* line = image.scanLine(y);
    for (int x = 0; x < picture.width; ++x) ToQt(picture.Pixel(x, y), line + 3 * x);
  }
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  if (!writer.write(image)) return writer.errorString().toStdString();
  return std::vector<std::uint8_t>(data.begin(), data.end());
}
