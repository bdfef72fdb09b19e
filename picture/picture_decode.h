// Turning the bytes of a picture file, however they were read (a file, a drop, the clipboard),
// into the picture that goes onto the field: the same steps on every system, with the formats
// that are not our own handed to the platform's codec.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "picture/file_system.h"
#include "picture/picture.h"
#include "picture/picture_codec.h"
#include "picture/picture_limits.h"

// What a picture is read for: the pixel limit, the live area it goes into, and whether a
// picture larger than that area is fitted into it rather than clipped around its middle.
struct CPictureRequest {
  std::int64_t maxPixels = MAX_IMPORT_PIXELS;
  int fieldWidth = 0;
  int fieldHeight = 0;
  bool fit = false;
};

// The picture in bytes, read as BMP by our own decoder and as any other format by codec, or
// the reason it cannot be read.
CImageLoadResult DecodePicture(std::span<const std::uint8_t> bytes, const CPictureRequest& request,
                               IPictureCodec& codec);

// The picture in the file at path: its bytes as ReadPictureFileBytes reads them, then
// DecodePicture.
CImageLoadResult ReadPictureFile(const std::string& path, const CPictureRequest& request,
                                 IFileSystem& files, IPictureCodec& codec);
