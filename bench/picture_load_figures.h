// The measures the picture benchmarks of both layers share: a load through DecodePicture timed
// beside the platform's decoder alone on the same bytes, the two taken in turns in one run so
// that a change of the machine's load weighs on both alike, and the peak memory of a load made
// in a process of its own, read back from the small result file that process writes. Standard
// library and the picture seam only, so that each layer's benchmark adds just its own decoder.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "picture/picture_decode.h"

// The live field at the standard metrics, which pictures are fitted or clipped into.
constexpr int FIELD_WIDTH = 372;
constexpr int FIELD_HEIGHT = 297;
constexpr double GOAL_OVERHEAD_PERCENT = 20;
constexpr double GOAL_PEAK_MB = 400;

// The pictures: a photo, a large PNG and the largest allowed picture, 64 megapixels.
constexpr int PHOTO_WIDTH = 6000;
constexpr int PHOTO_HEIGHT = 4000;
constexpr int PNG_SIDE = 4096;
constexpr int LARGEST_SIDE = 8000;
constexpr int LOAD_ROUNDS = 7;

// The names of the files the Linux benchmark writes and both benchmarks load.
inline constexpr const char* JPEG_24MP_FILE = "photo-6000x4000.jpg";
inline constexpr const char* PNG_4096_FILE = "photo-4096x4096.png";
inline constexpr const char* PNG_64MP_FILE = "largest-8000x8000.png";
inline constexpr const char* JPEG_64MP_FILE = "largest-8000x8000.jpg";
inline constexpr const char* PNG_CLAIMING_FILE = "claims-100000x100000.png";

// Passes a codec's work through unchanged while noting what it was asked and the size of the
// picture it handed over, so that the decoder alone can be asked for the same.
class CWatchedCodec : public IPictureCodec {
 public:
  explicit CWatchedCodec(IPictureCodec& codec) : m_codec(codec) {}

  std::optional<std::string> Decode(std::span<const std::uint8_t> bytes,
                                    const CDecodeRequest& request, IPictureRows& rows) override {
    asked = request;
    CWatchedRows watched(rows, *this);
    return m_codec.Decode(bytes, request, watched);
  }
  std::variant<std::vector<std::uint8_t>, std::string> EncodePng(
      const CLoadedImage& image) override {
    return m_codec.EncodePng(image);
  }

  CDecodeRequest asked;
  int deliveredWidth = 0;
  int deliveredHeight = 0;

 private:
  class CWatchedRows : public IPictureRows {
   public:
    CWatchedRows(IPictureRows& rows, CWatchedCodec& codec) : m_rows(rows), m_codec(codec) {}
    void Begin(int width, int height) override {
      m_codec.deliveredWidth = width;
      m_codec.deliveredHeight = height;
      m_rows.Begin(width, height);
    }
    void Row(int y, const COLORREF* colours) override { m_rows.Row(y, colours); }
    bool Keeps(int y) const override { return m_rows.Keeps(y); }

   private:
    IPictureRows& m_rows;
    CWatchedCodec& m_codec;
  };

  IPictureCodec& m_codec;
};

// One picture of the benchmark, and how it is loaded.
struct CLoadCase {
  std::string name;  // as the headline names it, e.g. "24-megapixel JPEG"
  std::vector<std::uint8_t> bytes;
  int width = 0;  // the picture's own size
  int height = 0;
  bool fit = false;
  double goalMs = 0;  // a goal for the load's own time, or none at 0
};

// The decoder alone on the bytes: decodes them whole, or reduced to width x height while it
// decodes when scaled is set; false when it could not.
using AloneDecode =
    std::function<bool(std::span<const std::uint8_t> bytes, bool scaled, int width, int height)>;

struct CLoadFigures {
  bool measured = false;
  std::string refusal;  // why the codec refused the picture, when it did
  double oursMs = 0;
  double aloneMs = 0;
  bool scaled = false;  // the codec reduced the picture while decoding it
  int deliveredWidth = 0;
  int deliveredHeight = 0;
  int shownWidth = 0;
  int shownHeight = 0;
};

inline double MedianOf(std::vector<double> values) {
  if (values.empty()) return 0;
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

inline double MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// Loads the case through DecodePicture and through the decoder alone, rounds times each in
// turns (which goes first alternating), after one untimed load of each; the medians.
inline CLoadFigures MeasureLoad(const CLoadCase& c, IPictureCodec& codec, const AloneDecode& alone,
                                int rounds) {
  CLoadFigures f;
  const CPictureRequest request{MAX_IMPORT_PIXELS, FIELD_WIDTH, FIELD_HEIGHT, c.fit};
  CWatchedCodec watched(codec);
  const CImageLoadResult first = DecodePicture(c.bytes, request, watched);
  if (!first.ok) {
    f.refusal = first.error;
    return f;
  }
  f.deliveredWidth = watched.deliveredWidth;
  f.deliveredHeight = watched.deliveredHeight;
  f.scaled = f.deliveredWidth < c.width || f.deliveredHeight < c.height;
  f.shownWidth = first.image.width;
  f.shownHeight = first.image.height;
  const auto decodeAlone = [&] {
    return alone(c.bytes, f.scaled, f.deliveredWidth, f.deliveredHeight);
  };
  if (!decodeAlone()) {
    f.refusal = "the decoder alone could not decode it";
    return f;
  }
  std::vector<double> ours;
  std::vector<double> bare;
  for (int r = 0; r < rounds; ++r) {
    for (int turn = 0; turn < 2; ++turn) {
      const auto start = std::chrono::steady_clock::now();
      if ((turn == 0) == (r % 2 == 0)) {
        const CImageLoadResult loaded = DecodePicture(c.bytes, request, codec);
        ours.push_back(MsSince(start));
      } else {
        decodeAlone();
        bare.push_back(MsSince(start));
      }
    }
  }
  f.oursMs = MedianOf(ours);
  f.aloneMs = MedianOf(bare);
  f.measured = true;
  return f;
}

inline const char* Verdict(bool met) {
  return met ? "met" : "NOT MET";
}

// The case's table row and its headline, with the layer's name (e.g. "Qt", "Win32 (Wine)").
inline void PrintLoad(const char* layer, const CLoadCase& c, const CLoadFigures& f) {
  const char* how = c.fit ? "fitted" : "clipped";
  if (!f.measured) {
    std::printf("headline: %s %s %s: not measured, the codec refused it (%s)\n", layer,
                c.name.c_str(), how, f.refusal.c_str());
    return;
  }
  const double overhead = 100 * (f.oursMs - f.aloneMs) / f.aloneMs;
  char route[96];
  if (f.scaled) {
    std::snprintf(route, sizeof route, "reduced to %dx%d while decoding", f.deliveredWidth,
                  f.deliveredHeight);
  } else {
    std::snprintf(route, sizeof route, "decoded whole");
  }
  std::printf("%-34s %-8s %9.1f %9.1f %9.1f%%   %s, shown %dx%d\n", c.name.c_str(), how, f.oursMs,
              f.aloneMs, overhead, route, f.shownWidth, f.shownHeight);
  std::string time;
  if (c.goalMs > 0) {
    char text[64];
    std::snprintf(text, sizeof text, " (goal at most %.0f: %s)", c.goalMs,
                  Verdict(f.oursMs <= c.goalMs));
    time = text;
  }
  std::printf(
      "headline: %s %s %s: %.1f ms%s; the decoder alone %.1f ms (%s), our overhead %.1f %% (goal "
      "at most %.0f: %s)\n",
      layer, c.name.c_str(), how, f.oursMs, time.c_str(), f.aloneMs, route, overhead,
      GOAL_OVERHEAD_PERCENT, Verdict(overhead <= GOAL_OVERHEAD_PERCENT));
}

// The photo fitted (with the layer's goal for its time) and clipped, then the PNG likewise,
// each measured and its row printed, then each case's headline.
inline void RunLoads(const char* layer, const std::vector<std::uint8_t>& jpeg,
                     const std::vector<std::uint8_t>& png, double goalFittedJpegMs,
                     IPictureCodec& codec, const AloneDecode& alone) {
  const CLoadCase cases[] = {
      {"24-megapixel JPEG", jpeg, PHOTO_WIDTH, PHOTO_HEIGHT, true, goalFittedJpegMs},
      {"24-megapixel JPEG", jpeg, PHOTO_WIDTH, PHOTO_HEIGHT, false, 0},
      {"4096x4096 PNG", png, PNG_SIDE, PNG_SIDE, true, 0},
      {"4096x4096 PNG", png, PNG_SIDE, PNG_SIDE, false, 0},
  };
  std::printf("%-34s %-8s %9s %9s %10s   %s\n", "picture", "into", "ours ms", "alone ms",
              "overhead", "the decoder's route");
  std::printf("(the median of %d loads of each, taken in turns)\n", LOAD_ROUNDS);
  std::vector<CLoadFigures> figures;
  for (const CLoadCase& c : cases) figures.push_back(MeasureLoad(c, codec, alone, LOAD_ROUNDS));
  std::printf("\n");
  for (std::size_t k = 0; k < std::size(cases); ++k) PrintLoad(layer, cases[k], figures[k]);
}

// What a process that loaded one picture file found: the refusal, if any, and its resident size
// just before the load and at its peak during it.
struct CMemoryFigures {
  bool ran = false;
  bool loaded = false;
  std::string reason;
  double beforeMb = 0;
  double peakMb = 0;
};

constexpr double BYTES_PER_MB = 1e6;

// The line the loading process writes: whether it loaded, the two sizes in bytes, the reason.
inline void WriteMemoryResult(const std::string& resultPath, const CImageLoadResult& result,
                              std::uint64_t beforeBytes, std::uint64_t peakBytes) {
  std::ofstream out(resultPath, std::ios::binary | std::ios::trunc);
  out << (result.ok ? 1 : 0) << ' ' << beforeBytes << ' ' << peakBytes << ' ' << result.error
      << '\n';
}

inline CMemoryFigures ReadMemoryResult(const std::string& resultPath) {
  CMemoryFigures f;
  std::ifstream in(resultPath, std::ios::binary);
  int loaded = 0;
  std::uint64_t before = 0;
  std::uint64_t peak = 0;
  if (!(in >> loaded >> before >> peak)) return f;
  std::getline(in >> std::ws, f.reason);
  f.ran = true;
  f.loaded = loaded == 1;
  f.beforeMb = static_cast<double>(before) / BYTES_PER_MB;
  f.peakMb = static_cast<double>(peak) / BYTES_PER_MB;
  return f;
}

// The headline of one load in a process of its own. A picture that must load has the goal of
// GOAL_PEAK_MB above the size before; one that must be refused must grow the process by little.
inline void PrintMemory(const char* layer, const std::string& what, bool mustLoad,
                        const CMemoryFigures& f) {
  if (!f.ran) {
    std::printf("headline: %s peak memory, %s: not measured, the loading process gave no result\n",
                layer, what.c_str());
    return;
  }
  const double growth = f.peakMb - f.beforeMb;
  if (mustLoad && !f.loaded) {
    std::printf(
        "headline: %s peak memory, %s: not measured, the picture was refused (%s) after %.0f MB "
        "above the process's %.0f MB before\n",
        layer, what.c_str(), f.reason.c_str(), growth, f.beforeMb);
    return;
  }
  if (mustLoad) {
    std::printf(
        "headline: %s peak memory, %s: %.0f MB above the process's %.0f MB before (goal below "
        "%.0f: %s)\n",
        layer, what.c_str(), growth, f.beforeMb, GOAL_PEAK_MB, Verdict(growth < GOAL_PEAK_MB));
    return;
  }
  constexpr double GOAL_REFUSED_MB = 8;
  std::printf(
      "headline: %s peak memory, %s: %s, %.1f MB above the size before (goal refused and below "
      "%.0f: %s)\n",
      layer, what.c_str(), f.loaded ? "LOADED" : ("refused, \"" + f.reason + "\"").c_str(), growth,
      GOAL_REFUSED_MB, Verdict(!f.loaded && growth < GOAL_REFUSED_MB));
}

// The memory cases, each loaded in a process of its own: the picture file, whether it is fitted,
// and whether it must load.
struct CMemoryCase {
  const char* file;
  const char* what;
  bool fit;
  bool mustLoad;
};
inline constexpr CMemoryCase MEMORY_CASES[] = {
    {PNG_64MP_FILE, "64-megapixel PNG clipped", false, true},
    {PNG_64MP_FILE, "64-megapixel PNG fitted", true, true},
    {JPEG_64MP_FILE, "64-megapixel JPEG clipped", false, true},
    {JPEG_64MP_FILE, "64-megapixel JPEG fitted", true, true},
    {PNG_CLAIMING_FILE, "a 100000x100000 PNG header", false, false},
};

// Each memory case loaded by measure, a process of its own, and its headline.
inline void RunMemory(const char* layer,
                      const std::function<CMemoryFigures(const CMemoryCase&)>& measure) {
  for (const CMemoryCase& c : MEMORY_CASES) PrintMemory(layer, c.what, c.mustLoad, measure(c));
}

// What the loading process does, on either layer: loads path through ReadPictureFile as the
// window would, and writes its sizes to resultPath. residentBytes and peakBytes are the layer's
// own reading of the process's size.
inline void LoadForMemory(const std::string& path, bool fit, const std::string& resultPath,
                          IFileSystem& files, IPictureCodec& codec,
                          const std::function<std::uint64_t()>& residentBytes,
                          const std::function<std::uint64_t()>& peakBytes) {
  const std::uint64_t before = residentBytes();
  const CPictureRequest request{MAX_IMPORT_PIXELS, FIELD_WIDTH, FIELD_HEIGHT, fit};
  const CImageLoadResult result = ReadPictureFile(path, request, files, codec);
  WriteMemoryResult(resultPath, result, before, peakBytes());
}
