// A JPEG photo's EXIF orientation, read from the file's bytes, and the order in which a picture
// stored in that orientation is read so that it shows upright. The reading is our own because
// the system's metadata reader may not know a JPEG's EXIF block (Wine's does not).
#pragma once

#include <cstdint>
#include <span>

// The orientation tag (274) of the first EXIF block before the picture's data: 1 to 8 as the
// camera wrote it, or 1 (upright) when there is none or it cannot be read.
int JpegExifOrientation(std::span<const std::uint8_t> bytes);

// How the shown picture's rows come from the stored one: each shown row is a stored row, or a
// stored column when the orientation turns the picture by a quarter; the rows or columns are
// taken from the last one backwards when reverseLines is set, and each is read from its end
// when reverseAlong is set.
struct COrientedScan {
  bool columns = false;
  bool reverseLines = false;
  bool reverseAlong = false;
};

// The scan that shows a picture of EXIF orientation 1 to 8 upright; any other value is upright.
COrientedScan OrientedScan(int orientation);
