// The limits of what is read as a picture, and the words that name them: every reader refuses a
// file or a picture over them with the reasons given here, so the numbers in a refusal are
// always the numbers that were checked.
#pragma once

#include <cstdint>
#include <string>

// The largest picture that is loaded is 4096 x 4096 pixels: 64 MiB of cells at most. Larger
// pictures are refused before they are decoded.
constexpr std::int64_t MAX_IMPORT_SIDE = 4096;
constexpr std::int64_t MAX_IMPORT_PIXELS = MAX_IMPORT_SIDE * MAX_IMPORT_SIDE;

constexpr std::int64_t MEBIBYTE = std::int64_t{1024} * 1024;

// The largest file read as a picture, 65 MiB: the largest picture at 32 bits per pixel is
// 64 MiB of rows, and its headers, a palette and a colour profile fit in the rest with room to
// spare.
constexpr std::int64_t MAX_PICTURE_FILE_BYTES = MAX_IMPORT_PIXELS * 4 + MEBIBYTE;
static_assert(MAX_PICTURE_FILE_BYTES % MEBIBYTE == 0, "the refusal names the limit in whole MiB");

// The reason given for a file of more than MAX_PICTURE_FILE_BYTES.
std::string PictureFileTooLargeReason();

// The reason given for a picture of width x height pixels when at most maxPixels can be read.
std::string PictureTooLargeReason(std::int64_t width, std::int64_t height, std::int64_t maxPixels);
