// Runs arbitrary bytes through the picture import: ReadBitmap from memory, checked against Qt's
// reader used directly, then PlaceImage into a window whose planes hold markers. An input is two
// little-endian 16-bit numbers that choose the live size (1..380 x 1..310), then the file.
#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <optional>

#include "core/cell_grid.h"
#include "platform/qt/qt_bitmap_reader.h"
#include "shell/automaton_dlg.h"

namespace {

// 512 x 512 pixels: larger than the field both ways, small enough to decode in milliseconds.
constexpr std::int64_t FUZZ_MAX_PIXELS = std::int64_t{1} << 18;
constexpr std::size_t SIZE_PREFIX_BYTES = 4;
// Both markers have a top byte that no imported colour can carry, so no pixel looks like one.
constexpr COLORREF CELL_MARKER = 0xA5C3E1F0u;
constexpr COLORREF NEXT_MARKER = 0x5A3C1E0Fu;

CAutomatonDlg* g_dialog = nullptr;

[[noreturn]] void Fail(const char* what, long a = 0, long b = 0, long c = 0, long d = 0) {
  std::fprintf(stderr, "bmp_import_fuzz: %s (%ld, %ld, %ld, %ld)\n", what, a, b, c, d);
  std::abort();
}

void CheckLoaded(const CImageLoadResult& result) {
  if (!result.ok) {
    if (result.error.empty()) Fail("a refused file comes without a reason");
    return;
  }
  const CLoadedImage& image = result.image;
  if (image.width <= 0 || image.height <= 0) Fail("empty picture", image.width, image.height);
  const std::int64_t pixels = std::int64_t{image.width} * image.height;
  if (pixels > FUZZ_MAX_PIXELS) Fail("picture over the limit", image.width, image.height);
  if (image.pixels.size() != static_cast<std::size_t>(pixels)) {
    Fail("pixel count differs from width x height", image.width, image.height,
         static_cast<long>(image.pixels.size()));
  }
  for (COLORREF c : image.pixels) {
    if ((c >> 24) != 0) Fail("pixel with a top byte", static_cast<long>(c));
  }
}

// Qt's reader run directly, decoding into a picture we made and filled with zeros, which the
// reader reuses when it has the size and format the headers promise. Empty when Qt refuses the
// file, when the headers claim more than the limit, or when the reader made a picture of its own.
std::optional<QImage> DecodeOverZeros(const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  if (!buffer.open(QIODevice::ReadOnly)) Fail("cannot open the buffer");
  QImageReader reader(&buffer, "bmp");
  reader.setAutoDetectImageFormat(false);
  const QSize size = reader.size();
  const std::int64_t width = size.width();
  const std::int64_t height = size.height() < 0 ? -std::int64_t{size.height()} : size.height();
  if (width <= 0 || height <= 0 || width * height > FUZZ_MAX_PIXELS) return std::nullopt;
  QImage image(static_cast<int>(width), static_cast<int>(height), reader.imageFormat());
  if (image.isNull()) return std::nullopt;
  image.fill(0);
  const uchar* const made = image.constBits();
  if (!reader.read(&image) || image.constBits() != made) return std::nullopt;
  return image;
}

// Checks an accepted picture against Qt's reader: Qt's size and pixels, top row first, red in
// the low byte. ReadBitmap may refuse files that Qt reads (one that ends before its pixels, say),
// but what it accepts must match. The pixels Qt leaves alone (skipped by a run-length delta, or
// after an early end) must come out as a decoding over zeros leaves them, never as whatever
// memory held: the sanitizer's allocator fills fresh memory with a non-zero byte.
void CheckAgainstQt(const QByteArray& bytes, const CImageLoadResult& result) {
  if (!result.ok) return;
  const std::optional<QImage> qt = DecodeOverZeros(bytes);
  if (!qt) return;
  const CLoadedImage& image = result.image;
  if (image.width != qt->width() || image.height != qt->height()) {
    Fail("size differs from Qt's", image.width, image.height, qt->width(), qt->height());
  }
  for (int j = 0; j < image.height; ++j) {
    for (int i = 0; i < image.width; ++i) {
      // An index past the end of the palette names no colour; Qt's own conversions disagree
      // on it, and either answer is as good.
      if (qt->depth() <= 8 && qt->pixelIndex(i, j) >= qt->colorCount()) continue;
      const QRgb rgb = qt->pixel(i, j);
      const COLORREF want = static_cast<COLORREF>(qRed(rgb)) |
                            static_cast<COLORREF>(qGreen(rgb)) << 8 |
                            static_cast<COLORREF>(qBlue(rgb)) << 16;
      if (image.Pixel(i, j) != want) {
        Fail("pixel differs from Qt's", i, j, static_cast<long>(image.Pixel(i, j)),
             static_cast<long>(want));
      }
    }
  }
}

// The colour every cell must hold after the import, worked out cell by cell from where the
// picture's top-left pixel lands, rather than by walking the picture as PlaceImage does.
COLORREF ExpectedCell(const CLoadedImage& image, int width, int height, int x, int y) {
  if (x >= width || y >= height) return CELL_MARKER;
  const int i = x - (width - image.width) / 2;
  const int j = y - (height - image.height) / 2;
  if (i < 0 || i >= image.width || j < 0 || j >= image.height) return CELL_MARKER;
  return image.pixels[static_cast<std::size_t>(j) * image.width + i] & 0xFFFFFFu;
}

void CheckPlaced(const CAutomatonDlg& dlg, const CLoadedImage& image, int width, int height) {
  if (dlg.m_width != width || dlg.m_height != height) {
    Fail("live size changed", dlg.m_width, dlg.m_height, width, height);
  }
  for (int x = 0; x < GRID_MAX_X; ++x) {
    for (int y = 0; y < GRID_MAX_Y; ++y) {
      const COLORREF want = ExpectedCell(image, width, height, x, y);
      const COLORREF got = dlg.m_cells[CellIndex(x, y)];
      if (got != want) {
        std::fprintf(stderr, "live %dx%d, picture %dx%d: cell (%d, %d) holds %08X, not %08X\n",
                     width, height, image.width, image.height, x, y, got, want);
        Fail("wrong cell after PlaceImage");
      }
    }
  }
  // The next plane follows the current one in memory, so a write past its end lands here
  // without AddressSanitizer noticing.
  for (int k = 0; k < GRID_CELLS; ++k) {
    if (dlg.m_next[k] != NEXT_MARKER) Fail("PlaceImage wrote the next plane", k);
  }
}

}  // namespace

// Every fresh allocation starts as 0xBE bytes, not only its first 4 KiB, so pixels that nobody
// wrote differ from a picture filled with zeros.
extern "C" const char* __asan_default_options() { return "max_malloc_fill_size=2147483647"; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // The image reader looks for format plugins through the application object.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QCoreApplication app(*argc, *argv);
  // Qt's warnings about damaged files are expected by the thousand; a fatal message still aborts.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  // One window for the whole run; every input starts it afresh from the markers.
  static const std::unique_ptr<CAutomatonDlg> dialog = std::make_unique<CAutomatonDlg>();
  g_dialog = dialog.get();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < SIZE_PREFIX_BYTES) return 0;
  const int width = 1 + (data[0] | data[1] << 8) % GRID_MAX_X;
  const int height = 1 + (data[2] | data[3] << 8) % GRID_MAX_Y;

  const QByteArray bytes = QByteArray::fromRawData(
      reinterpret_cast<const char*>(data + SIZE_PREFIX_BYTES),
      static_cast<qsizetype>(size - SIZE_PREFIX_BYTES));
  QBuffer buffer;
  buffer.setData(bytes);
  if (!buffer.open(QIODevice::ReadOnly)) Fail("cannot open the buffer");
  const CImageLoadResult loaded = ReadBitmap(buffer, FUZZ_MAX_PIXELS);
  CheckLoaded(loaded);
  CheckAgainstQt(bytes, loaded);
  if (!loaded.ok) return 0;

  CAutomatonDlg& dlg = *g_dialog;
  std::fill(std::begin(dlg.m_cells), std::end(dlg.m_cells), CELL_MARKER);
  std::fill(std::begin(dlg.m_next), std::end(dlg.m_next), NEXT_MARKER);
  dlg.m_width = static_cast<std::uint16_t>(width);
  dlg.m_height = static_cast<std::uint16_t>(height);
  dlg.PlaceImage(loaded.image);
  CheckPlaced(dlg, loaded.image, width, height);
  return 0;
}
