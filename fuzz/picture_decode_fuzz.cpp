// Runs arbitrary bytes through the decoding of a picture file as the Linux program reads one:
// DecodePicture with Qt's readers behind it, the limits and the conversion to cells. An input
// is two little-endian 16-bit numbers that choose the live size (1..380 x 1..310), the top bit
// of the second asking for the picture to be fitted, then the file. Qt itself is not
// instrumented, so the coverage the fuzzer sees and steers by is our own code's.
#include <cstddef>
#include <cstdint>

#include "core/cell_grid.h"
#include "loaded_picture_check.h"
#include "picture/picture_decode.h"
#include "picture/picture_limits.h"
#include "platform/qt/qt_picture_codec.h"

constexpr std::size_t SIZE_PREFIX_BYTES = 4;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < SIZE_PREFIX_BYTES) return 0;
  CPictureRequest request;
  request.fieldWidth = 1 + (data[0] | data[1] << 8) % GRID_MAX_X;
  request.fieldHeight = 1 + (data[2] | (data[3] & 0x7F) << 8) % GRID_MAX_Y;
  request.fit = (data[3] & 0x80) != 0;
  static CQtPictureCodec codec;
  CheckLoadedPicture(
      "picture_decode_fuzz",
      DecodePicture({data + SIZE_PREFIX_BYTES, size - SIZE_PREFIX_BYTES}, request, codec),
      MAX_IMPORT_PIXELS);
  return 0;
}
