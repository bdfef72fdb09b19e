// Telling the formats apart by their bytes and walking each file to its end before any decoder
// runs: whole files give their stored size, and every cut, every lying length and every broken
// check is refused as damaged, without a read past the end.
#include "picture/picture_header.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "tests/support/png_test_files.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

Bytes Text(const std::string& s) {
  return Bytes(s.begin(), s.end());
}

// A JPEG segment: its marker and, after the length, its data.
Bytes Segment(std::uint8_t marker, const Bytes& data) {
  const std::size_t length = data.size() + 2;
  return Cat(
      {{0xFF, marker, static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)},
       data});
}

Bytes FrameData(int width, int height) {
  return {8,
          static_cast<std::uint8_t>(height >> 8),
          static_cast<std::uint8_t>(height),
          static_cast<std::uint8_t>(width >> 8),
          static_cast<std::uint8_t>(width),
          1,
          1,
          0x11,
          0};
}

// The structure of a JPEG as a reader walks it, not a decodable picture: an APP1 whose EXIF
// thumbnail is a whole JPEG of another size, tables, a 640 x 480 frame, and a scan whose data
// holds a stuffed 0xFF, a restart marker and fill bytes before EOI.
Bytes Jpeg(std::uint8_t frameMarker = 0xC0) {
  const Bytes thumbnail = Cat({{0xFF, 0xD8}, Segment(0xC0, FrameData(40000, 30000)), {0xFF, 0xD9}});
  return Cat({{0xFF, 0xD8},
              Segment(0xE1, Cat({Text("Exif"), {0, 0}, thumbnail})),
              Segment(0xDB, Bytes(65, 1)),
              Segment(frameMarker, FrameData(640, 480)),
              Segment(0xC4, Bytes(20, 2)),
              Segment(0xDA, {1, 1, 0, 0, 63, 0}),
              {0x12, 0xFF, 0x00, 0x34, 0xFF, 0xD3, 0x56, 0xFF, 0xFF, 0xD9}});
}

// A GIF of a 5 x 4 screen with a global table, a graphic control and a comment extension, and a
// first image of 3 x 2 whose data is two sub-blocks; a second frame follows that is never read.
Bytes Gif(const char* version = "GIF89a") {
  return Cat({Text(version),
              {5, 0, 4, 0, 0x81, 0, 0},
              Bytes(12, 9),
              {0x21, 0xF9, 4, 1, 0, 0, 3, 0},
              {0x21, 0xFE, 3, 'a', 'b', 'c', 2, 'd', 'e', 0},
              {0x2C, 0, 0, 0, 0, 3, 0, 2, 0, 0},
              {2, 3, 1, 2, 3, 1, 4, 0},
              {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2},
              {0x3B}});
}

Bytes Png(std::uint32_t width = 3, std::uint32_t height = 2, int depth = 8, int colourType = 2) {
  const std::size_t rowBytes = (std::size_t{width} * 3 * depth + 7) / 8;
  return PngFile(width, height, depth, colourType,
                 std::vector<Bytes>(height, Bytes(rowBytes, 0x40)));
}

CPictureHeader HeaderOf(const Bytes& bytes) {
  const auto read = ReadPictureHeader(bytes);
  if (const auto* reason = std::get_if<std::string>(&read)) {
    ADD_FAILURE() << "refused: " << *reason;
    return {};
  }
  return std::get<CPictureHeader>(read);
}

std::string RefusalOf(const Bytes& bytes) {
  const auto read = ReadPictureHeader(bytes);
  const auto* reason = std::get_if<std::string>(&read);
  return reason != nullptr ? *reason : "not refused";
}

TEST(PictureHeader, WholeFilesGiveTheirFormatAndStoredSize) {
  const struct {
    const char* name;
    Bytes bytes;
    CPictureFormat format;
    std::int64_t width, height;
    int depth;
  } cases[] = {
      {"PNG", Png(3, 2), CPictureFormat::Png, 3, 2, 8},
      {"16-bit PNG", Png(2, 1, 16), CPictureFormat::Png, 2, 1, 16},
      {"PNG declaring 100000 x 100000 in a few hundred bytes", PngClaiming(100000, 100000, 1, 0),
       CPictureFormat::Png, 100000, 100000, 1},
      {"baseline JPEG, thumbnail skipped", Jpeg(), CPictureFormat::Jpeg, 640, 480, 8},
      {"progressive JPEG", Jpeg(0xC2), CPictureFormat::Jpeg, 640, 480, 8},
      {"GIF89a", Gif(), CPictureFormat::Gif, 5, 4, 8},
      {"GIF87a", Gif("GIF87a"), CPictureFormat::Gif, 5, 4, 8},
      {"BMP, left to its decoder", Text("BM"), CPictureFormat::Bmp, 0, 0, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CPictureHeader header = HeaderOf(c.bytes);
    EXPECT_EQ(header.format, c.format);
    EXPECT_EQ(header.width, c.width);
    EXPECT_EQ(header.height, c.height);
    EXPECT_EQ(header.bitDepth, c.depth);
  }
}

TEST(PictureHeader, AGifsFirstImageLargerThanItsScreenCountsWithItsSize) {
  Bytes gif = Gif();
  gif[13 + 12 + 8 + 10 + 5] = 9;  // the first image's width, past the screen's 5
  const CPictureHeader header = HeaderOf(gif);
  EXPECT_EQ(header.width, 9);
  EXPECT_EQ(header.height, 4);
}

// Every frame is counted by its descriptor, to the trailer; a file cut anywhere after its first
// image is whole all the same, with the frames that are there counted, and so is one that
// goes on with bytes that are no block at all.
TEST(PictureHeader, AGifsFramesAreCountedAsFarAsTheyAreThere) {
  const Bytes gif = Gif();
  const std::size_t firstImageEnd = gif.size() - 12;
  const std::size_t secondDescriptorWhole = firstImageEnd + 10;
  for (std::size_t length = firstImageEnd; length <= gif.size(); ++length) {
    SCOPED_TRACE(testing::Message() << "cut to " << length);
    const CPictureHeader header =
        HeaderOf(Bytes(gif.begin(), gif.begin() + static_cast<std::ptrdiff_t>(length)));
    EXPECT_EQ(header.frames, length >= secondDescriptorWhole ? 2 : 1);
    EXPECT_EQ(header.framePixels, length >= secondDescriptorWhole ? 3 * 2 + 1 : 3 * 2);
  }
  // Two more frames of 1 x 1 with their data, a comment between them, then a byte that is no
  // block, after which nothing is counted.
  const Bytes frame = {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 1, 0x44, 0};
  const Bytes longer =
      Cat({Bytes(gif.begin(), gif.begin() + static_cast<std::ptrdiff_t>(firstImageEnd)),
           frame,
           {0x21, 0xFE, 1, 'x', 0},
           frame,
           {0x99},
           frame,
           {0x3B}});
  const CPictureHeader header = HeaderOf(longer);
  EXPECT_EQ(header.frames, 3);
  EXPECT_EQ(header.framePixels, 3 * 2 + 1 + 1);
  EXPECT_EQ(header.width, 5);
  EXPECT_EQ(header.height, 4);
}

TEST(PictureHeader, AGifsFramesTogetherAreHeldToThePixelLimit) {
  const auto gifOf = [](int side, int frames) {
    Bytes file =
        Cat({Text("GIF89a"),
             {static_cast<std::uint8_t>(side), static_cast<std::uint8_t>(side >> 8),
              static_cast<std::uint8_t>(side), static_cast<std::uint8_t>(side >> 8), 0, 0, 0}});
    for (int k = 0; k < frames; ++k) {
      file = Cat({file,
                  {0x2C, 0, 0, 0, 0, static_cast<std::uint8_t>(side),
                   static_cast<std::uint8_t>(side >> 8), static_cast<std::uint8_t>(side),
                   static_cast<std::uint8_t>(side >> 8), 0, 2, 1, 0x04, 0}});
    }
    return Cat({file, {0x3B}});
  };
  // Ten frames of 100 x 100 have 100,000 pixels together.
  const struct {
    int side, frames;
    std::int64_t maxPixels;
    std::optional<std::string> refusal;
  } cases[] = {
      {100, 10, 100'000, std::nullopt},
      {100, 10, 99'999,
       "the picture's 10 frames have 100,000 pixels together, and the most that can be read in "
       "all frames of a picture is 99,999 pixels"},
      {5000, 3, 64'000'000,
       "the picture's 3 frames have 75 megapixels together, and the most that can be read in all "
       "frames of a picture is 64 megapixels"},
      {9000, 1, 64'000'000,
       "the picture is 9000 x 9000 pixels, 81 megapixels, and the largest that can be read is 64 "
       "megapixels"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frames << " frames of " << c.side);
    EXPECT_EQ(HeaderLimitRefusal(HeaderOf(gifOf(c.side, c.frames)), c.maxPixels), c.refusal);
  }
}

TEST(PictureHeader, BytesOfNoFormatReadAreNoPicture) {
  for (const Bytes& bytes : {Bytes{}, Text("B"), Text("GIF88a......"), Text("\x89PNG\r\n\x1a"),
                             Bytes{0xFF, 0xD8}, Text("<svg></svg>"), Text("II*\0")}) {
    EXPECT_EQ(RefusalOf(bytes), NOT_A_PICTURE_REASON) << bytes.size() << " bytes";
  }
}

// Every file cut anywhere after its signature is damaged: PNG misses its IEND, JPEG its EOI, GIF
// the end of its first image's data.
TEST(PictureHeader, EveryCutOfAWholeFileIsDamaged) {
  const struct {
    const char* name;
    Bytes bytes;
    std::size_t lastCut;  // the longest cut that is damaged
  } cases[] = {
      {"PNG", Png(), Png().size() - 1},
      {"JPEG", Jpeg(), Jpeg().size() - 1},
      // Whatever follows the first image is never read.
      {"GIF", Gif(), Gif().size() - 1 - 12},
  };
  for (const auto& c : cases) {
    for (std::size_t length = 3; length <= c.lastCut; ++length) {
      const Bytes cut(c.bytes.begin(), c.bytes.begin() + static_cast<std::ptrdiff_t>(length));
      const std::string refusal = RefusalOf(cut);
      // Shorter than its signature, a file is no picture at all.
      if (length < 8 && refusal == NOT_A_PICTURE_REASON) continue;
      EXPECT_EQ(refusal, DAMAGED_PICTURE_REASON) << c.name << " cut to " << length;
    }
    EXPECT_EQ(RefusalOf(c.bytes), "not refused") << c.name;
  }
}

// A single changed byte anywhere in a PNG's chunks breaks a CRC or a length, so it is refused.
TEST(PictureHeader, AnyChangedByteOfAPngsChunksIsDamaged) {
  const Bytes good = Png();
  for (std::size_t at = PNG_SIGNATURE.size(); at < good.size(); ++at) {
    Bytes spoiled = good;
    spoiled[at] ^= 0x01;
    EXPECT_EQ(RefusalOf(spoiled), DAMAGED_PICTURE_REASON) << "byte " << at;
  }
}

TEST(PictureHeader, MalformedStructuresAreDamaged) {
  const Bytes ihdr = PngChunk("IHDR", PngHeaderData(3, 2, 8, 2));
  const Bytes idat = PngChunk("IDAT", ZlibStored(Bytes(20, 0)));
  const Bytes iend = PngChunk("IEND", {});
  const Bytes sig = PNG_SIGNATURE;
  Bytes hugeLength = Cat({sig, ihdr, idat, iend});
  hugeLength[sig.size() + ihdr.size()] = 0x7F;
  const Bytes frame = Segment(0xC0, FrameData(640, 480));
  const Bytes scan = Cat({Segment(0xDA, {1, 1, 0, 0, 63, 0}), {0x12, 0x34}});
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"PNG without IHDR first", Cat({sig, idat, ihdr, iend})},
      {"PNG with two IHDR", Cat({sig, ihdr, ihdr, idat, iend})},
      {"PNG without IDAT", Cat({sig, ihdr, iend})},
      {"PNG of width 0", Cat({sig, PngChunk("IHDR", PngHeaderData(0, 2, 8, 2)), idat, iend})},
      {"PNG of height 2^31",
       Cat({sig, PngChunk("IHDR", PngHeaderData(3, 0x80000000u, 8, 2)), idat, iend})},
      {"PNG of 16-bit palette",
       Cat({sig, PngChunk("IHDR", PngHeaderData(3, 2, 16, 3)), idat, iend})},
      {"PNG of colour type 5", Cat({sig, PngChunk("IHDR", PngHeaderData(3, 2, 8, 5)), idat, iend})},
      {"PNG chunk longer than the file", hugeLength},
      {"JPEG scan before its frame", Cat({{0xFF, 0xD8}, scan, frame, {0xFF, 0xD9}})},
      {"JPEG without a scan", Cat({{0xFF, 0xD8}, frame, {0xFF, 0xD9}})},
      {"JPEG of height 0",
       Cat({{0xFF, 0xD8}, Segment(0xC0, FrameData(640, 0)), scan, {0xFF, 0xD9}})},
      {"JPEG segment length 1",
       Cat({{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x01}, frame, scan, {0xFF, 0xD9}})},
      {"JPEG with a second SOI", Cat({{0xFF, 0xD8}, frame, {0xFF, 0xD8}, scan, {0xFF, 0xD9}})},
      {"JPEG garbage between segments", Cat({{0xFF, 0xD8}, frame, {0x00}, scan, {0xFF, 0xD9}})},
      {"GIF with only a trailer", Cat({Text("GIF89a"), {5, 0, 4, 0, 0, 0, 0, 0x3B}})},
      {"GIF with an unknown block", Cat({Text("GIF89a"), {5, 0, 4, 0, 0, 0, 0, 0x99}})},
      {"GIF image of width 0",
       Cat({Text("GIF89a"), {5, 0, 4, 0, 0, 0, 0}, {0x2C, 0, 0, 0, 0, 0, 0, 2, 0, 0, 2, 0}})},
      {"GIF colour table past the end", Cat({Text("GIF89a"), {5, 0, 4, 0, 0x87, 0, 0}})},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RefusalOf(c.bytes), DAMAGED_PICTURE_REASON) << c.name;
  }
}

}  // namespace
