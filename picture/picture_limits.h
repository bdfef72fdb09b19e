// The limits of what is read as a picture, and the words that name them: every reader refuses a
// file or a picture over them with the reasons given here, so the numbers in a refusal are
// always the numbers that were checked.
#pragma once

#include <cstdint>
#include <string>

// The largest picture that is loaded is 64 megapixels, whatever its shape and format: decoded
// at 4 bytes a pixel, 256 MB, which keeps a whole load below 400 MB. Larger pictures are refused
// by the size in their header, before any pixel is decoded.
constexpr std::int64_t MAX_IMPORT_PIXELS = 64'000'000;

constexpr std::int64_t MEBIBYTE = std::int64_t{1024} * 1024;

// The largest file read as a picture, 65 MiB: a compressed picture at the pixel limit takes far
// less, and an uncompressed one of 16 megapixels at 32 bits, with its headers, a palette and a
// colour profile, still fits.
constexpr std::int64_t MAX_PICTURE_FILE_BYTES = 65 * MEBIBYTE;
static_assert(MAX_PICTURE_FILE_BYTES % MEBIBYTE == 0, "the refusal names the limit in whole MiB");

// The reason given for a file of more than MAX_PICTURE_FILE_BYTES.
std::string PictureFileTooLargeReason();

// The reason given for a picture of width x height pixels when at most maxPixels can be read.
// A limit of whole megapixels is named in megapixels, with the picture's own count beside its
// size; sixteenBit says the limit is the one for pictures of 16 bits a channel.
std::string PictureTooLargeReason(std::int64_t width, std::int64_t height, std::int64_t maxPixels,
                                  bool sixteenBit = false);

// The reason given for a picture of frames frames with pixels pixels together when at most
// maxPixels can be read in all of them.
std::string FramesTooLargeReason(std::int64_t frames, std::int64_t pixels, std::int64_t maxPixels);
