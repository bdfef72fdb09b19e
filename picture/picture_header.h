// Telling a picture's format by its content and reading its stored size, in plain C++, before
// any decoder sees the bytes: a PNG, JPEG or GIF file is also walked from its start to its end
// marker, so that a damaged or truncated file is refused here and a size far beyond the file's
// bytes never reaches a decoder. A BMP file is only recognised; its own decoder reads its header.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>

// The reason given for bytes that are none of the formats read.
inline constexpr const char* NOT_A_PICTURE_REASON = "it is not a BMP, PNG, JPEG or GIF picture";
// The reason given for a file of a known format whose structure is broken or cut short.
inline constexpr const char* DAMAGED_PICTURE_REASON = "the file is damaged or incomplete";

enum class CPictureFormat { Bmp, Png, Jpeg, Gif };

// What the header of a whole, well-formed file says.
struct CPictureHeader {
  CPictureFormat format = CPictureFormat::Bmp;
  // The stored size, in pixels; zero for BMP, whose decoder reads it. A GIF gives its logical
  // screen, or its first image where that is larger in either direction.
  std::int64_t width = 0;
  std::int64_t height = 0;
  // Bits a channel: a PNG's stored bit depth, 8 for the other formats.
  int bitDepth = 8;
  // A GIF's frames, the first and every later one whose descriptor is there, and their pixels
  // together, each frame by the size its descriptor gives; zero for the other formats. Some
  // systems' decoders decode every frame of a GIF as soon as they open it.
  std::int64_t frames = 0;
  std::int64_t framePixels = 0;
};

// The format of the bytes, by their first bytes, or none of them.
std::optional<CPictureFormat> PictureFormatOf(std::span<const std::uint8_t> bytes);

// The header of the picture in bytes, once the file has been found whole; otherwise
// NOT_A_PICTURE_REASON or DAMAGED_PICTURE_REASON. A GIF is whole once its first image is: the
// frames after it are walked to count them, up to its trailer or as far as they are there.
std::variant<CPictureHeader, std::string> ReadPictureHeader(std::span<const std::uint8_t> bytes);

// The refusal of a picture whose header says it is over the limit of maxPixels, or nothing. A
// picture of 16 bits a channel is decoded by the platform at twice the bytes a pixel, so half
// as many pixels are allowed for it, which keeps the memory a decoding takes within the same
// bound; a GIF's frames together may have no more pixels than one picture.
std::optional<std::string> HeaderLimitRefusal(const CPictureHeader& header, std::int64_t maxPixels);
