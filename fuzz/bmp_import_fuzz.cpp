// Runs arbitrary bytes through the picture import: DecodeBmp, checked against a slow reference
// decoder kept here, then PlaceImage into a window whose planes hold markers. An input is two
// little-endian 16-bit numbers that choose the live size (1..380 x 1..310), then the file.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "core/cell_grid.h"
#include "editing/picture_placement.h"
#include "loaded_picture_check.h"
#include "picture/bmp_decoder.h"
#include "picture/picture_limits.h"
#include "shell/automaton_dlg.h"

namespace {

// The window's own limit, so that what the fuzzer finds is what a user's file can reach.
constexpr std::int64_t FUZZ_MAX_PIXELS = MAX_IMPORT_PIXELS;
constexpr std::size_t SIZE_PREFIX_BYTES = 4;
// Both markers have a top byte that no imported colour can carry, so no pixel looks like one.
constexpr COLORREF CELL_MARKER = 0xA5C3E1F0u;
constexpr COLORREF NEXT_MARKER = 0x5A3C1E0Fu;

CAutomatonDlg* g_dialog = nullptr;

[[noreturn]] void Fail(const char* what, long a = 0, long b = 0, long c = 0, long d = 0) {
  FuzzFail("bmp_import_fuzz", what, a, b, c, d);
}

// The reference: what the decoder must make of an uncompressed file, worked out the slow and
// plain way, bit by bit, with floating-point scaling and every byte read through a bounds
// check. Run-length coded files are left to the general checks.
class Reference {
 public:
  Reference(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

  struct Outcome {
    bool ok = false;
    bool tooLarge = false;
    int width = 0, height = 0;
    std::vector<COLORREF> pixels;
  };

  // Empty for a run-length coded file; else the expected outcome.
  std::optional<Outcome> Judge() const {
    Outcome refused;
    if (!Has(0, 2) || m_data[0] != 'B' || m_data[1] != 'M' || !Has(14, 4)) return refused;
    const std::uint64_t info = Le(14, 4);
    const bool core = info == 12;
    const bool os2 = (info >= 16 && info < 40) || info == 64;
    const bool windows = info == 40 || info == 52 || info == 56 || info == 108 || info == 124;
    if (!(core || os2 || windows) || !Has(0, 14 + info)) return refused;
    // A field of the information header; those past its end count as zero.
    const auto field = [&](std::uint64_t offset, int bytes) -> std::uint64_t {
      return offset + bytes <= info ? Le(14 + offset, bytes) : 0;
    };
    const std::int64_t width = core ? field(4, 2) : static_cast<std::int32_t>(field(4, 4));
    const std::int64_t stored = core ? field(6, 2) : static_cast<std::int32_t>(field(8, 4));
    const int bits = static_cast<int>(core ? field(10, 2) : field(14, 2));
    const std::uint64_t compression = core ? 0 : field(16, 4);
    const std::uint64_t used = core ? 0 : field(32, 4);
    if (width <= 0 || stored == 0) return refused;
    const std::int64_t height = stored < 0 ? -stored : stored;
    if (width * height > FUZZ_MAX_PIXELS) {
      refused.tooLarge = true;
      return refused;
    }
    if (compression == 1 || compression == 2) return std::nullopt;
    const bool masked = !os2 && (compression == 3 || compression == 6);
    if (compression != 0 && !masked) return refused;
    if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16 && bits != 24 &&
        bits != 32) {
      return refused;
    }
    if (masked && bits <= 8) return refused;

    std::uint64_t tables = 14 + info;
    std::uint64_t masks[3] = {0xFF0000, 0xFF00, 0xFF};
    if (bits == 16 && !masked) {
      masks[0] = 0x7C00;
      masks[1] = 0x3E0;
      masks[2] = 0x1F;
    }
    if (masked) {
      const std::uint64_t at = info == 40 ? tables : 14 + 40;
      if (info == 40) tables += compression == 3 ? 12 : 16;
      if (!Has(0, tables)) return refused;
      for (int k = 0; k < 3; ++k) masks[k] = Le(at + 4 * k, 4);
    }
    if (bits > 8) {
      for (int k = 0; k < 3; ++k) {
        if (!GoodMask(masks[k], bits)) return refused;
        for (int other = 0; other < k; ++other) {
          if ((masks[k] & masks[other]) != 0) return refused;
        }
      }
    }

    const std::uint64_t entryBytes = core ? 3 : 4;
    const std::uint64_t full = bits <= 8 ? std::uint64_t{1} << bits : 0;
    const std::uint64_t declared = used != 0 ? used : full;
    const std::uint64_t offBits = Le(10, 4);
    if (offBits != 0 && offBits < tables) return refused;
    const std::uint64_t pixelsAt = offBits != 0 ? offBits : tables + declared * entryBytes;
    if (pixelsAt > m_size) return refused;
    std::vector<COLORREF> palette;
    for (std::uint64_t k = 0; bits <= 8 && k < std::min(declared, full); ++k) {
      const std::uint64_t at = tables + k * entryBytes;
      if (at + entryBytes > pixelsAt) break;
      palette.push_back(RGB(m_data[at + 2], m_data[at + 1], m_data[at]));
    }
    if (bits <= 8 && palette.empty()) return refused;

    const std::uint64_t rowBytes = (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4;
    if (pixelsAt + rowBytes * height > m_size) return refused;

    Outcome outcome;
    outcome.ok = true;
    outcome.width = static_cast<int>(width);
    outcome.height = static_cast<int>(height);
    for (std::int64_t j = 0; j < height; ++j) {
      const std::uint64_t rowAt = pixelsAt + (stored < 0 ? j : height - 1 - j) * rowBytes;
      for (std::int64_t i = 0; i < width; ++i) {
        if (bits <= 8) {
          std::uint64_t index = 0;
          for (int b = 0; b < bits; ++b) index = index << 1 | Bit(rowAt, i * bits + b);
          outcome.pixels.push_back(index < palette.size() ? palette[index] : 0);
          continue;
        }
        const std::uint64_t v = Le(rowAt + i * (bits / 8), bits / 8);
        outcome.pixels.push_back(
            RGB(Scaled(v, masks[0]), Scaled(v, masks[1]), Scaled(v, masks[2])));
      }
    }
    return outcome;
  }

 private:
  bool Has(std::uint64_t at, std::uint64_t bytes) const { return at + bytes <= m_size; }
  // A little-endian number, read only when its bytes are in the file.
  std::uint64_t Le(std::uint64_t at, int bytes) const {
    if (!Has(at, bytes)) Fail("the reference read past the file");
    std::uint64_t v = 0;
    for (int k = bytes - 1; k >= 0; --k) v = v << 8 | m_data[at + k];
    return v;
  }
  // Bit n of a row, counted from the most significant bit of its first byte.
  unsigned Bit(std::uint64_t rowAt, std::uint64_t n) const {
    return (Le(rowAt + n / 8, 1) >> (7 - n % 8)) & 1;
  }
  // One run of set bits, all inside the pixel.
  static bool GoodMask(std::uint64_t mask, int bits) {
    if (mask == 0 || (bits < 32 && mask >= (std::uint64_t{1} << bits))) return false;
    int runs = 0;
    for (int b = 0; b < 32; ++b) {
      const bool on = (mask >> b) & 1, before = b > 0 && ((mask >> (b - 1)) & 1);
      runs += on && !before;
    }
    return runs == 1;
  }
  static std::uint8_t Scaled(std::uint64_t pixel, std::uint64_t mask) {
    int low = 0, width = 0;
    while (((mask >> low) & 1) == 0) ++low;
    while (low + width < 32 && ((mask >> (low + width)) & 1) != 0) ++width;
    const double max = std::ldexp(1.0, width) - 1;
    const double level = static_cast<double>((pixel & mask) >> low);
    return static_cast<std::uint8_t>(std::lround(level * 255.0 / max));
  }

  const std::uint8_t* m_data;
  std::size_t m_size;
};

// A file is accepted or refused as the reference judges it, and read pixel for pixel as the
// reference reads it; a picture over the limit is refused by its size.
void CheckAgainstReference(const std::uint8_t* data, std::size_t size,
                           const CImageLoadResult& result) {
  const std::optional<Reference::Outcome> want = Reference(data, size).Judge();
  if (!want) return;
  if (result.ok != want->ok) {
    Fail(result.ok ? "read a file the reference refuses" : "refused a file the reference reads");
  }
  if (want->tooLarge && result.error.rfind("the picture is ", 0) != 0) {
    Fail("a picture over the limit is refused for another reason");
  }
  if (!result.ok) return;
  const CLoadedImage& image = result.image;
  if (image.width != want->width || image.height != want->height) {
    Fail("size differs from the reference's", image.width, image.height, want->width, want->height);
  }
  for (int j = 0; j < image.height; ++j) {
    for (int i = 0; i < image.width; ++i) {
      const COLORREF expected = want->pixels[static_cast<std::size_t>(j) * image.width + i];
      if (image.Pixel(i, j) != expected) {
        Fail("pixel differs from the reference's", i, j, static_cast<long>(image.Pixel(i, j)),
             static_cast<long>(expected));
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
// wrote differ from any colour the decoder chooses.
extern "C" const char* __asan_default_options() {
  return "max_malloc_fill_size=2147483647";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // One window for the whole run; every input starts it afresh from the markers.
  static const std::unique_ptr<CAutomatonDlg> dialog = std::make_unique<CAutomatonDlg>();
  g_dialog = dialog.get();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < SIZE_PREFIX_BYTES) return 0;
  const int width = 1 + (data[0] | data[1] << 8) % GRID_MAX_X;
  const int height = 1 + (data[2] | data[3] << 8) % GRID_MAX_Y;

  const std::uint8_t* file = data + SIZE_PREFIX_BYTES;
  const std::size_t fileSize = size - SIZE_PREFIX_BYTES;
  const CImageLoadResult loaded = DecodeBmp({file, fileSize}, FUZZ_MAX_PIXELS);
  CheckLoadedPicture("bmp_import_fuzz", loaded, FUZZ_MAX_PIXELS);
  CheckAgainstReference(file, fileSize, loaded);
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
