// The clipboard of the window tests on Qt: set and read through the test process's QClipboard,
// as another Qt program would, with the types a picture or a file list travels in.
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QMimeData>
#include <QUrl>

#include "platform/screen_pixels.h"
#include "tests/window/clipboard_driver.h"

namespace {

// Each offer replaces the clipboard's whole content, and the readers return what it holds as text
// or as cell colours. Pictures and file lists travel as heap-made QMimeData through this helper;
// the clipboard takes ownership, so callers must not delete the object.
void Offer(QMimeData* data) {
  QGuiApplication::clipboard()->setMimeData(data);
}

}  // namespace

void OfferPictureOnClipboard(OfferedPicture type, const std::vector<std::uint8_t>& file) {
  auto* data = new QMimeData;
  // QByteArray copies the bytes, so the caller's vector need not outlive the call.
  data->setData(
      type == OfferedPicture::Png ? QStringLiteral("image/png") : QStringLiteral("image/bmp"),
      QByteArray(reinterpret_cast<const char*>(file.data()), static_cast<qsizetype>(file.size())));
  Offer(data);
}

void OfferTextOnClipboard(const std::string& text) {
  QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

void OfferFilesOnClipboard(const std::vector<std::string>& paths) {
  QList<QUrl> urls;
  for (const std::string& path : paths)
    urls.append(QUrl::fromLocalFile(QString::fromStdString(path)));
  auto* data = new QMimeData;
  data->setUrls(urls);
  Offer(data);
}

void EmptyTheClipboard() {
  QGuiApplication::clipboard()->clear();
}

std::string ClipboardText() {
  return QGuiApplication::clipboard()->text().toStdString();
}

std::optional<CLoadedImage> ClipboardBitmap() {
  const QImage image = QGuiApplication::clipboard()->image();
  if (image.isNull()) return std::nullopt;
  // The clipboard may hand back any pixel format; one 32-bit layout makes reading scan lines as
  // uint32_t valid.
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  CLoadedImage cells{rgb.width(), rgb.height(), {}};
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(rgb.constScanLine(y));
    // Pixels are appended row by row from the top, so (x, y) lands at y * width + x: at width 4,
    // (1, 2) is entry 9.
    for (int x = 0; x < rgb.width(); ++x) cells.pixels.push_back(CellColourOfScreenPixel(row[x]));
  }
  return cells;
}
