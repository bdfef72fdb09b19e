// Writes small PNG files for test fixtures: chunks with their CRCs, the image data as zlib
// stored (uncompressed) deflate blocks, no interlacing, each row with filter type none. A test
// can build the chunks itself to spoil a file in the ways a reader must refuse.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "picture/picture.h"

namespace png_writer {

// Appends v, most significant byte first.
inline void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  const std::size_t at = out.size();
  out.resize(at + 4);
  for (std::size_t k = 0; k < 4; ++k) out[at + k] = static_cast<std::uint8_t>(v >> (24 - 8 * k));
}

// The CRC-32 of PNG, bit by bit, kept apart from the program's own table-driven one.
inline std::uint32_t Crc(const std::uint8_t* data, std::size_t size) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t k = 0; k < size; ++k) {
    c ^= data[k];
    for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  return c ^ 0xFFFFFFFFu;
}

}  // namespace png_writer

inline const std::vector<std::uint8_t> PNG_SIGNATURE_BYTES = {0x89, 'P',  'N',  'G',
                                                              0x0D, 0x0A, 0x1A, 0x0A};

// One chunk: its length, type, data and CRC.
inline std::vector<std::uint8_t> PngChunk(const std::string& type,
                                          const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> chunk(8 + data.size());
  for (std::size_t k = 0; k < 4; ++k) {
    chunk[k] = static_cast<std::uint8_t>(data.size() >> (24 - 8 * k));
    chunk[4 + k] = static_cast<std::uint8_t>(type.at(k));
  }
  std::copy(data.begin(), data.end(), chunk.begin() + 8);
  png_writer::Put32(chunk, png_writer::Crc(chunk.data() + 4, chunk.size() - 4));
  return chunk;
}

inline std::vector<std::uint8_t> PngHeaderData(std::uint32_t width, std::uint32_t height,
                                               int bitDepth, int colourType) {
  std::vector<std::uint8_t> data(13, 0);
  for (std::size_t k = 0; k < 4; ++k) {
    data[k] = static_cast<std::uint8_t>(width >> (24 - 8 * k));
    data[4 + k] = static_cast<std::uint8_t>(height >> (24 - 8 * k));
  }
  data[8] = static_cast<std::uint8_t>(bitDepth);
  data[9] = static_cast<std::uint8_t>(colourType);
  return data;
}

// The zlib stream of stored deflate blocks that holds bytes.
inline std::vector<std::uint8_t> StoredZlib(const std::vector<std::uint8_t>& bytes) {
  std::vector<std::uint8_t> out = {0x78, 0x01};
  std::size_t at = 0;
  do {
    const std::size_t n = std::min<std::size_t>(65535, bytes.size() - at);
    out.push_back(at + n == bytes.size() ? 1 : 0);
    out.insert(out.end(), {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8),
                           static_cast<std::uint8_t>(~n), static_cast<std::uint8_t>(~n >> 8)});
    out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
               bytes.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
  } while (at < bytes.size());
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t v : bytes) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  png_writer::Put32(out, (b << 16) | a);
  return out;
}

// A whole file from the header's fields and the rows as stored, without their filter bytes.
inline std::vector<std::uint8_t> PngFile(std::uint32_t width, std::uint32_t height, int bitDepth,
                                         int colourType,
                                         const std::vector<std::vector<std::uint8_t>>& rows) {
  std::vector<std::uint8_t> filtered;
  for (const auto& row : rows) {
    filtered.push_back(0);
    filtered.insert(filtered.end(), row.begin(), row.end());
  }
  std::vector<std::uint8_t> file = PNG_SIGNATURE_BYTES;
  for (const auto& chunk : {PngChunk("IHDR", PngHeaderData(width, height, bitDepth, colourType)),
                            PngChunk("IDAT", StoredZlib(filtered)), PngChunk("IEND", {})}) {
    file.insert(file.end(), chunk.begin(), chunk.end());
  }
  return file;
}

// A whole file whose header claims a size its few bytes of image data do not hold: what a reader
// of the header finds well-formed and a decoder would refuse.
inline std::vector<std::uint8_t> PngClaiming(std::uint32_t width, std::uint32_t height,
                                             int bitDepth = 8, int colourType = 2) {
  std::vector<std::uint8_t> file = PNG_SIGNATURE_BYTES;
  for (const auto& chunk :
       {PngChunk("IHDR", PngHeaderData(width, height, bitDepth, colourType)),
        PngChunk("IDAT", StoredZlib(std::vector<std::uint8_t>(10, 0))), PngChunk("IEND", {})}) {
    file.insert(file.end(), chunk.begin(), chunk.end());
  }
  return file;
}

// The picture as an 8-bit RGB file.
inline std::vector<std::uint8_t> PngRgb8(const CLoadedImage& image) {
  std::vector<std::vector<std::uint8_t>> rows(
      static_cast<std::size_t>(image.height),
      std::vector<std::uint8_t>(static_cast<std::size_t>(image.width) * 3));
  for (int j = 0; j < image.height; ++j) {
    std::uint8_t* row = rows[static_cast<std::size_t>(j)].data();
    for (int i = 0; i < image.width; ++i) {
      const COLORREF c = image.Pixel(i, j);
      row[3 * i] = GetRValue(c);
      row[3 * i + 1] = GetGValue(c);
      row[3 * i + 2] = GetBValue(c);
    }
  }
  return PngFile(static_cast<std::uint32_t>(image.width), static_cast<std::uint32_t>(image.height),
                 8, 2, rows);
}
