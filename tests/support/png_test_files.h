// Small PNG files for the reading tests, built from the pieces of the PNG writer: a file from
// rows as stored (no interlacing, each row with filter type none), one whose header claims a
// size its few bytes of image data do not hold, and a picture as an 8-bit RGB file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "picture/picture.h"
#include "tests/support/png_writer.h"

// The contents of a header chunk, not interlaced.
inline std::vector<std::uint8_t> PngHeaderData(std::uint32_t width, std::uint32_t height,
                                               int bitDepth, int colourType) {
  return PngHeader(width, height, bitDepth, colourType, false);
}

// A whole file of the given chunks after the signature.
inline std::vector<std::uint8_t> PngOfChunks(const std::vector<std::vector<std::uint8_t>>& chunks) {
  std::vector<std::uint8_t> file = PNG_SIGNATURE;
  for (const auto& chunk : chunks) file.insert(file.end(), chunk.begin(), chunk.end());
  return file;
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
  return PngOfChunks({PngChunk("IHDR", PngHeaderData(width, height, bitDepth, colourType)),
                      PngChunk("IDAT", ZlibStored(filtered)), PngChunk("IEND", {})});
}

// A whole file whose header claims a size its few bytes of image data do not hold: what a reader
// of the header finds well-formed and a decoder would refuse.
inline std::vector<std::uint8_t> PngClaiming(std::uint32_t width, std::uint32_t height,
                                             int bitDepth = 8, int colourType = 2) {
  return PngOfChunks({PngChunk("IHDR", PngHeaderData(width, height, bitDepth, colourType)),
                      PngChunk("IDAT", ZlibStored(std::vector<std::uint8_t>(10, 0))),
                      PngChunk("IEND", {})});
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
