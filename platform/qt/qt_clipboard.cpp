// The window's clipboard on Qt's, which carries the X selection between programs: a paste
// takes a picture's own bytes where a type of ours is offered, then files as file managers
// copy them, then a picture Qt holds only as an image, then text; a copy hands Qt an image of
// the cells, and Qt offers it to other programs in every type it writes.
#include <QBuffer>
#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QMimeData>
#include <QUrl>

#include <utility>

#include "platform/qt/qt_dialog_window.h"
#include "platform/screen_pixels.h"

namespace {

// The picture types whose bytes are taken as they come, in order of preference, with the
// names of their formats.
constexpr std::pair<const char*, const char*> PICTURE_TYPES[] = {
    {"image/png", "PNG"},   {"image/bmp", "BMP"}, {"image/x-bmp", "BMP"},
    {"image/jpeg", "JPEG"}, {"image/gif", "GIF"},
};

void TakePicture(CClipboardContent& held, const char* format, const QByteArray& bytes,
                 std::int64_t maxBytes) {
  held.kind = CClipboardContent::Kind::Picture;
  held.format = format;
  held.size = bytes.size();
  if (held.size <= maxBytes) held.bytes.assign(bytes.begin(), bytes.end());
}

// An image Qt holds, from this program or decoded by Qt from another's, made a PNG file by
// Qt's writer, so that it is read through the same limits and steps as any picture.
QByteArray PngOf(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) return {};
  return bytes;
}

// Files as file managers copy them: a list of addresses, or GNOME's own type, whose first line
// says whether they were copied or cut and whose other lines are their addresses.
QList<QUrl> CopiedFiles(const QMimeData& data) {
  if (data.hasUrls()) return data.urls();
  const QString GNOME_FILES = QStringLiteral("x-special/gnome-copied-files");
  QList<QUrl> urls;
  if (!data.hasFormat(GNOME_FILES)) return urls;
  const QList<QByteArray> lines = data.data(GNOME_FILES).split('\n');
  for (qsizetype k = 1; k < lines.size(); ++k) {
    const QByteArray line = lines[k].trimmed();
    if (!line.isEmpty()) urls.append(QUrl::fromEncoded(line));
  }
  return urls;
}

}  // namespace

CClipboardContent CQtDialogWindow::ReadClipboard(std::int64_t maxBytes) {
  CClipboardContent held;
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (data == nullptr) return held;
  for (const auto& [type, format] : PICTURE_TYPES) {
    if (data->hasFormat(QString::fromLatin1(type))) {
      TakePicture(held, format, data->data(QString::fromLatin1(type)), maxBytes);
      return held;
    }
  }
  for (const QUrl& url : CopiedFiles(*data)) {
    held.files.push_back(url.isLocalFile() ? CDroppedItem{true, url.toLocalFile().toStdString()}
                                           : CDroppedItem{false, url.toString().toStdString()});
  }
  if (!held.files.empty()) {
    held.kind = CClipboardContent::Kind::Files;
    return held;
  }
  if (data->hasImage()) {
    const QByteArray png = PngOf(qvariant_cast<QImage>(data->imageData()));
    if (!png.isEmpty()) {
      TakePicture(held, "PNG", png, maxBytes);
      return held;
    }
  }
  if (data->hasText()) {
    held.kind = CClipboardContent::Kind::Text;
    held.text = data->text().toStdString();
  }
  return held;
}

std::optional<std::string> CQtDialogWindow::PutPictureOnClipboard(const CLoadedImage& picture) {
  QImage image(picture.width, picture.height, QImage::Format_RGB32);
  if (image.isNull()) return std::string("there is not enough memory for the picture");
  for (int y = 0; y < picture.height; ++y) {
    ToScreenOrder(picture.pixels.data() + static_cast<std::size_t>(y) * picture.width,
                  reinterpret_cast<std::uint32_t*>(image.scanLine(y)), picture.width);
  }
  QGuiApplication::clipboard()->setImage(image);
  return std::nullopt;
}
