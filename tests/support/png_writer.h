// Writes PNG files for test fixtures from stored sample values: every colour type and bit depth,
// with or without Adam7 interlacing, a palette, a transparency chunk and a gamma chunk. The
// image data is deflated in stored blocks, so the writer needs no compressor and a test can
// find and spoil any byte of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A picture as the file stores it.
struct PngImage {
  int width = 0;
  int height = 0;
  // 0 grey, 2 RGB, 3 palette, 4 grey with alpha, 6 RGB with alpha.
  int colourType = 2;
  int bitDepth = 8;
  bool interlaced = false;
  // width x height pixels in rows from the top, each its channels' stored values in order.
  std::vector<std::uint16_t> samples;
  // PLTE's red, green and blue bytes, three an entry; written when not empty.
  std::vector<std::uint8_t> palette;
  // tRNS's contents as stored; written when not empty.
  std::vector<std::uint8_t> transparency;
  // gAMA's value (gamma times 100000); written when set.
  std::optional<std::uint32_t> gamma;
};

// The channels a pixel of this colour type stores.
int PngChannels(int colourType);

// The whole file.
std::vector<std::uint8_t> PngBytes(const PngImage& image);

// The pieces, for files the writer would not make: a chunk with its length and CRC, a header
// chunk's contents, and a zlib stream of stored blocks.
std::vector<std::uint8_t> PngChunk(const std::string& type, const std::vector<std::uint8_t>& data);
std::vector<std::uint8_t> PngHeader(std::uint32_t width, std::uint32_t height, int bitDepth,
                                    int colourType, bool interlaced);
std::vector<std::uint8_t> ZlibStored(const std::vector<std::uint8_t>& data);
inline const std::vector<std::uint8_t> PNG_SIGNATURE = {0x89, 'P',  'N',  'G',
                                                        '\r', '\n', 0x1A, '\n'};

// The CRC-32 that PNG chunks carry.
std::uint32_t PngCrc(const std::uint8_t* data, std::size_t size);

// Where the first chunk of this type starts in a file (at its length field), or nothing.
std::optional<std::size_t> FindPngChunk(const std::vector<std::uint8_t>& file,
                                        const std::string& type);
// Puts the right CRC back on the chunk that starts at `at`, after a test changed its data.
void FixPngChunkCrc(std::vector<std::uint8_t>& file, std::size_t at);
