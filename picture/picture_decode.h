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
// picture larger than that area is fitted into it rather than clipped around its middle. Without
// a live area (either side zero) the whole picture is kept.
struct CPictureRequest {
  std::int64_t maxPixels = MAX_IMPORT_PIXELS;
  int fieldWidth = 0;
  int fieldHeight = 0;
  bool fit = false;
};

// The picture in bytes as it goes onto the live area, or the reason it cannot be read. More
// bytes than a picture file may have are refused as such a file is; the format is told by the
// content and the file checked whole (ReadPictureHeader), the size its
// header gives checked against the limit before any pixel is decoded, then BMP is read by our
// own decoder and every other format by codec. What comes back is at most the live area's size:
// the part a centred placement shows, or, when fitting, the picture area-averaged to the largest
// size with its aspect that fits; a picture that fits already comes back whole, never enlarged.
CImageLoadResult DecodePicture(std::span<const std::uint8_t> bytes, const CPictureRequest& request,
                               IPictureCodec& codec);

// The picture in the file at path: its bytes as ReadPictureFileBytes reads them, then
// DecodePicture.
CImageLoadResult ReadPictureFile(const std::string& path, const CPictureRequest& request,
                                 IFileSystem& files, IPictureCodec& codec);
