// The picture-codec case table: the PNG files made from stored values, the GIF files made from
// palettes and indices, the checked-in JPEG files, and the damaged files.
#include "tests/support/picture_codec_cases.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "picture/pixel_conversion.h"
#include "tests/support/gif_writer.h"
#include "tests/support/png_writer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Odd sizes, so that no Adam7 pass and no packed row comes out even.
constexpr int PNG_WIDTH = 13;
constexpr int PNG_HEIGHT = 9;

// Stored values that spread over a channel's whole range, from a small generator, with the
// range's ends and, for 16 bits, the values on either side of a rounding step first.
class CSampleSource {
 public:
  explicit CSampleSource(int bitDepth) : m_max((1u << bitDepth) - 1) {
    m_fixed = {0, m_max, m_max / 2, m_max / 2 + 1};
    if (bitDepth == 16) m_fixed.insert(m_fixed.end(), {128, 129, 257 * 100 + 128, 257 * 100 + 129});
  }
  std::uint16_t Next() {
    if (m_at < m_fixed.size()) return static_cast<std::uint16_t>(m_fixed[m_at++]);
    m_state = m_state * 1103515245u + 12345u;
    return static_cast<std::uint16_t>((m_state >> 8) % (m_max + 1));
  }

 private:
  std::uint32_t m_max;
  std::vector<std::uint32_t> m_fixed;
  std::size_t m_at = 0;
  std::uint32_t m_state = 7;
};

std::uint8_t To8(std::uint16_t v, int bitDepth) {
  if (bitDepth == 16) return Round16To8(v);
  return static_cast<std::uint8_t>(v * 255u / ((1u << bitDepth) - 1));
}

void Put16Big(Bytes& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}

// How transparency is given, beyond an alpha channel.
enum class Trns { None, Chunk };

struct PngCaseSpec {
  int colourType;
  int bitDepth;
  bool interlaced;
  Trns trns;
  std::optional<std::uint32_t> gamma = std::nullopt;
  // Every other row opaque, and the rows between opaque but for one black pixel that is all but
  // opaque, where a reader's opaque rows take a shorter path than the others.
  bool opaqueRows = false;
};

std::string PngCaseName(const PngCaseSpec& s) {
  static const char* const TYPES[] = {"grey", "", "RGB", "palette", "grey+alpha", "", "RGBA"};
  std::string name =
      std::string("PNG ") + TYPES[s.colourType] + " " + std::to_string(s.bitDepth) + "-bit";
  if (s.trns == Trns::Chunk) name += " tRNS";
  if (s.interlaced) name += " interlaced";
  if (s.gamma) name += " with a gamma chunk";
  if (s.opaqueRows) name += " with opaque rows";
  return name;
}

// A palette of 2^bits entries (at most 200, so an 8-bit file also has indices past its end
// never used) with distinct colours.
Bytes PngPalette(int bitDepth) {
  const int entries = std::min(1 << bitDepth, 200);
  Bytes palette;
  for (int i = 0; i < entries; ++i) {
    palette.insert(palette.end(),
                   {static_cast<std::uint8_t>(i * 37 + 11), static_cast<std::uint8_t>(255 - i * 5),
                    static_cast<std::uint8_t>(i * i * 3)});
  }
  return palette;
}

PictureCodecCase PngCase(const PngCaseSpec& s) {
  PngImage image{PNG_WIDTH, PNG_HEIGHT, s.colourType, s.bitDepth, s.interlaced,
                 {},        {},         {},           s.gamma};
  const int channels = PngChannels(s.colourType);
  const int pixels = PNG_WIDTH * PNG_HEIGHT;
  const bool hasAlpha = s.colourType == 4 || s.colourType == 6;
  CSampleSource source(s.bitDepth);
  for (int p = 0; p < pixels * channels; ++p) image.samples.push_back(source.Next());
  if (s.opaqueRows) {
    const auto opaque = static_cast<std::uint16_t>((1u << s.bitDepth) - 1);
    for (int p = 0; p < pixels; ++p) {
      std::uint16_t* v = &image.samples[static_cast<std::size_t>(p) * channels];
      v[channels - 1] = opaque;
      if (p / PNG_WIDTH % 2 == 1 && p % PNG_WIDTH == PNG_WIDTH - 1) {
        std::fill(v, v + channels - 1, std::uint16_t{0});
        v[channels - 1] = static_cast<std::uint16_t>(opaque - (opaque >> 7));
      }
    }
  }
  if (s.colourType == 3) {
    image.palette = PngPalette(s.bitDepth);
    const auto entries = static_cast<std::uint16_t>(image.palette.size() / 3);
    for (auto& index : image.samples) index = static_cast<std::uint16_t>(index % entries);
  }
  // The transparency chunk: for a palette, alphas of the first entries (one of them half
  // transparent); otherwise the one stored colour that is transparent, which the first pixel
  // has and two more.
  std::vector<std::uint16_t> transparentColour;
  if (s.trns == Trns::Chunk && s.colourType == 3) {
    image.transparency = {0, 128, 255, 64};
    image.transparency.resize(std::min<std::size_t>(4, image.palette.size() / 3));
  } else if (s.trns == Trns::Chunk) {
    transparentColour.assign(image.samples.begin() + channels,
                             image.samples.begin() + 2 * channels);
    for (int p : {0, 20, pixels - 1})
      std::copy(transparentColour.begin(), transparentColour.end(),
                image.samples.begin() + p * channels);
    for (std::uint16_t v : transparentColour) Put16Big(image.transparency, v);
  }

  PictureCodecCase c{PngCaseName(s), PngBytes(image), {PNG_WIDTH, PNG_HEIGHT, {}}, 0, {}, 0, {}};
  for (int p = 0; p < pixels; ++p) {
    const std::uint16_t* v = &image.samples[static_cast<std::size_t>(p) * channels];
    std::uint8_t r, g, b, a = 255;
    if (s.colourType == 3) {
      const std::size_t i = v[0];
      r = image.palette[3 * i];
      g = image.palette[3 * i + 1];
      b = image.palette[3 * i + 2];
      if (i < image.transparency.size()) a = image.transparency[i];
    } else {
      const bool colour = s.colourType == 2 || s.colourType == 6;
      r = To8(v[0], s.bitDepth);
      g = colour ? To8(v[1], s.bitDepth) : r;
      b = colour ? To8(v[2], s.bitDepth) : r;
      if (hasAlpha) a = To8(v[channels - 1], s.bitDepth);
      if (!transparentColour.empty() &&
          std::equal(transparentColour.begin(), transparentColour.end(), v))
        a = 0;
    }
    c.expected.pixels.push_back(MixOverWhite(r, g, b, a));
  }
  return c;
}

void AddPngCases(std::vector<PictureCodecCase>& cases) {
  const std::vector<std::pair<int, std::vector<int>>> depths = {
      {0, {1, 2, 4, 8, 16}}, {2, {8, 16}}, {3, {1, 2, 4, 8}}, {4, {8, 16}}, {6, {8, 16}}};
  for (bool interlaced : {false, true}) {
    for (const auto& [type, bits] : depths) {
      for (int depth : bits) cases.push_back(PngCase({type, depth, interlaced, Trns::None}));
    }
  }
  for (const PngCaseSpec& s :
       {PngCaseSpec{0, 4, false, Trns::Chunk}, PngCaseSpec{0, 16, false, Trns::Chunk},
        PngCaseSpec{2, 8, false, Trns::Chunk}, PngCaseSpec{2, 16, true, Trns::Chunk},
        PngCaseSpec{2, 16, false, Trns::Chunk}, PngCaseSpec{0, 16, true, Trns::Chunk},
        PngCaseSpec{2, 8, true, Trns::Chunk}, PngCaseSpec{3, 2, false, Trns::Chunk},
        PngCaseSpec{3, 8, true, Trns::Chunk}})
    cases.push_back(PngCase(s));
  // A gamma chunk changes nothing: the stored values are the cells.
  cases.push_back(PngCase({2, 8, false, Trns::None, 45455}));
  for (int depth : {8, 16}) cases.push_back(PngCase({6, depth, false, Trns::None, {}, true}));
}

// An 11 x 7 picture in a palette of `colours`; the second frame, which must not show, is the
// first one's indices turned around.
PictureCodecCase GifCase(const std::string& name, int colours, int transparentIndex) {
  GifImage image{11, 7, {}, {}, transparentIndex};
  for (int i = 0; i < colours; ++i) {
    image.palette.push_back(RGB(static_cast<std::uint8_t>(255 - i),
                                static_cast<std::uint8_t>(i * 7),
                                static_cast<std::uint8_t>(i * i)));
  }
  std::vector<std::uint8_t> first;
  for (int p = 0; p < image.width * image.height; ++p)
    first.push_back(static_cast<std::uint8_t>((p * 5 + p / 11) % colours));
  image.frames = {first, std::vector<std::uint8_t>(first.rbegin(), first.rend())};
  PictureCodecCase c{name, GifBytes(image), {image.width, image.height, {}}, 0, {}, 0, {}};
  for (std::uint8_t index : first) {
    c.expected.pixels.push_back(index == transparentIndex ? RGB(255, 255, 255)
                                                          : image.palette[index]);
  }
  return c;
}

// A JPEG case: the checked-in file, the picture it was made from, and the Qt layer's decoding.
PictureCodecCase JpegCase(const std::string& name, const std::string& file,
                          const std::string& source) {
  const std::string stem = file.substr(0, file.find('.'));
  PictureCodecCase c{name, PictureDataFile(file), PictureFromPnm(PictureDataFile(source)), 6, {}, 2,
                     file};
  try {
    c.reference = PictureFromPnm(PictureDataFile(stem + "_qt.ppm"));
  } catch (const std::invalid_argument&) {
    // Left empty: the tests then fail on the missing reference rather than skip it.
  }
  return c;
}

}  // namespace

std::vector<PictureCodecCase> PictureCodecCases() {
  std::vector<PictureCodecCase> cases;
  AddPngCases(cases);
  cases.push_back(GifCase("GIF 5 colours, index 2 transparent", 5, 2));
  cases.push_back(GifCase("GIF 256 colours", 256, -1));
  cases.push_back(JpegCase("JPEG baseline", "baseline.jpg", "photo.ppm"));
  cases.push_back(JpegCase("JPEG progressive", "progressive.jpg", "photo.ppm"));
  cases.push_back(JpegCase("JPEG greyscale", "greyscale.jpg", "photo_grey.pgm"));
  cases.push_back(JpegCase("JPEG orientation 6", "orientation6.jpg", "photo.ppm"));
  return cases;
}

std::vector<DamagedPictureCase> DamagedPictureCases() {
  std::vector<DamagedPictureCase> cases;
  const auto truncated = [](Bytes file, double kept) {
    file.resize(static_cast<std::size_t>(static_cast<double>(file.size()) * kept));
    return file;
  };

  const Bytes png = PngCase({2, 8, false, Trns::None}).file;
  cases.push_back({"PNG cut in its image data", truncated(png, 0.6), false});
  // The stored block's length and its complement disagree; the chunk's CRC is right.
  Bytes badDeflate = png;
  const std::size_t idat = *FindPngChunk(badDeflate, "IDAT");
  badDeflate[idat + 8 + 2 + 3] ^= 0x55;
  FixPngChunkCrc(badDeflate, idat);
  cases.push_back({"PNG with a broken deflate stream", badDeflate, true});

  const Bytes gif = GifCase("", 5, 2).file;
  cases.push_back({"GIF cut in its image data", truncated(gif, 0.4), false});
  // The minimum code size of the first frame is beyond the 12 bits a GIF code may take.
  GifImage layout{11, 7, std::vector<COLORREF>(5), {}, 2};
  Bytes badCodes = gif;
  badCodes[GifFirstImageData(layout)] = 14;
  cases.push_back({"GIF with an impossible code size", badCodes, true});

  const Bytes jpeg = PictureDataFile("baseline.jpg");
  cases.push_back({"JPEG cut in its scan", truncated(jpeg, 0.6), false});
  // Its quantisation tables become an application segment, so the frame uses tables that are
  // never defined.
  Bytes noTables = jpeg;
  for (std::size_t i = 0; i + 1 < noTables.size(); ++i) {
    if (noTables[i] == 0xFF && noTables[i + 1] == 0xDB) noTables[i + 1] = 0xEF;
  }
  cases.push_back({"JPEG without its quantisation tables", noTables, true});
  return cases;
}

Bytes HugePngFile() {
  Bytes file = PNG_SIGNATURE;
  for (const Bytes& chunk : {PngChunk("IHDR", PngHeader(100000, 100000, 8, 2, false)),
                             PngChunk("IDAT", ZlibStored(Bytes(300, 0))), PngChunk("IEND", {})})
    file.insert(file.end(), chunk.begin(), chunk.end());
  return file;
}

Bytes ManyFramesGifFile() {
  GifImage image{MANY_FRAMES_SIDE, MANY_FRAMES_SIDE, {RGB(0, 0, 0), RGB(255, 255, 255)}, {}, -1,
                 MANY_FRAMES};
  return GifBytes(image);
}

int LargestChannelDifference(const CLoadedImage& a, const CLoadedImage& b) {
  if (a.width != b.width || a.height != b.height) throw std::invalid_argument("sizes differ");
  int largest = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) {
    for (int shift : {0, 8, 16}) {
      const int d = static_cast<int>((a.pixels[i] >> shift) & 0xFF) -
                    static_cast<int>((b.pixels[i] >> shift) & 0xFF);
      largest = std::max(largest, std::abs(d));
    }
  }
  return largest;
}

CLoadedImage PictureFromPnm(const Bytes& file) {
  // The header: magic, width, height and maximum, separated by single white-space characters
  // as the files here are written.
  std::size_t at = 2;
  const auto number = [&] {
    while (at < file.size() && std::isspace(file[at])) ++at;
    int n = 0;
    while (at < file.size() && std::isdigit(file[at])) n = n * 10 + (file[at++] - '0');
    return n;
  };
  if (file.size() < 2 || file[0] != 'P' || (file[1] != '5' && file[1] != '6'))
    throw std::invalid_argument("not a binary PPM or PGM file");
  const int channels = file[1] == '6' ? 3 : 1;
  CLoadedImage picture;
  picture.width = number();
  picture.height = number();
  if (number() != 255) throw std::invalid_argument("not 8-bit samples");
  ++at;
  const std::size_t count = static_cast<std::size_t>(picture.width) * picture.height;
  if (file.size() - at != count * channels) throw std::invalid_argument("not the samples' size");
  for (std::size_t p = 0; p < count; ++p, at += channels) {
    const std::uint8_t r = file[at];
    picture.pixels.push_back(channels == 3 ? RGB(r, file[at + 1], file[at + 2]) : RGB(r, r, r));
  }
  return picture;
}

Bytes PnmFromPicture(const CLoadedImage& picture) {
  const std::string header =
      "P6\n" + std::to_string(picture.width) + " " + std::to_string(picture.height) + "\n255\n";
  Bytes file(header.begin(), header.end());
  for (COLORREF c : picture.pixels)
    file.insert(file.end(), {GetRValue(c), GetGValue(c), GetBValue(c)});
  return file;
}
