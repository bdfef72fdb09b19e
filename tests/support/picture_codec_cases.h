// One table of PNG, GIF and JPEG files, each with the cells it must decode to, run by the
// window tests of both layers against the layer's picture codec, so that both layers give the
// same cells for the same file. PNG and GIF files are made here from tables of stored values
// and must decode exactly; the JPEG files are checked in (tests/data/pictures) beside the
// picture they were made from, and must stay within their own compression error of it and
// within a small distance of the Qt layer's decoding, which is checked in as the reference.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "picture/picture.h"

inline const char* const PICTURE_DAMAGED = "the file is damaged or incomplete";

struct PictureCodecCase {
  std::string name;
  std::vector<std::uint8_t> file;
  // The picture the file was made from, and how many levels a channel of the decoding may
  // differ from it: 0 for a lossless format.
  CLoadedImage expected;
  int tolerance = 0;
  // For a lossy format, the Qt layer's decoding of the file (which the Qt layer must give
  // exactly) and how far every layer may be from it; empty otherwise.
  CLoadedImage reference;
  int referenceTolerance = 0;
  // The name of the checked-in file, when it is one.
  std::string fileName;
};

// A file that every layer must refuse as damaged, without a row of it delivered. A file cut
// short is refused by the check of its completeness before any codec runs, since a decoder
// may take one for a whole picture and fill in what is missing; a file that no decoder can
// read must be refused by the codec on its own too.
struct DamagedPictureCase {
  std::string name;
  std::vector<std::uint8_t> file;
  bool decoderRefuses = false;
};

// Test failures name the case rather than dump its bytes.
inline void PrintTo(const PictureCodecCase& c, std::ostream* os) {
  *os << c.name;
}
inline void PrintTo(const DamagedPictureCase& c, std::ostream* os) {
  *os << c.name;
}

std::vector<PictureCodecCase> PictureCodecCases();
std::vector<DamagedPictureCase> DamagedPictureCases();

// A PNG file of a few hundred bytes that declares 100000 x 100000 pixels.
std::vector<std::uint8_t> HugePngFile();

// A GIF file of a few hundred bytes with MANY_FRAMES frames of MANY_FRAMES_SIDE pixels square:
// each one within the pixel limit, all of them together not.
inline constexpr int MANY_FRAMES = 3;
inline constexpr int MANY_FRAMES_SIDE = 5000;
std::vector<std::uint8_t> ManyFramesGifFile();

// The largest difference of any channel of any pixel between two pictures of the same size.
int LargestChannelDifference(const CLoadedImage& a, const CLoadedImage& b);

// A binary PPM (P6) or PGM (P5) file of 8-bit samples as a picture; greys become equal
// channels.
CLoadedImage PictureFromPnm(const std::vector<std::uint8_t>& file);
// The picture as a binary PPM file.
std::vector<std::uint8_t> PnmFromPicture(const CLoadedImage& picture);

// The bytes of a file of tests/data/pictures, carried in the test program.
std::vector<std::uint8_t> PictureDataFile(const std::string& name);
