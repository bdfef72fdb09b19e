// The shared part of reading a picture file: the size limit, the words for every refusal that
// comes before decoding, and the bounded read loop.
#include "platform/picture_file.h"

#include <algorithm>
#include <vector>

#include "platform/bmp_decoder.h"

CImageLoadResult PictureFileFailure(PictureFileFault fault, const std::string& systemText) {
  CImageLoadResult result;
  switch (fault) {
    case PictureFileFault::NoSuchFile:
      result.error = "there is no such file";
      break;
    case PictureFileFault::NotAFile:
      result.error = "it is not a file";
      break;
    case PictureFileFault::CannotOpen:
      result.error = systemText.empty() ? "it cannot be opened" : systemText;
      break;
    case PictureFileFault::TooLarge:
      result.error =
          "it is larger than 65 MiB, too large to be a picture of at most 4096 x 4096 pixels";
      break;
  }
  return result;
}

CImageLoadResult ReadPictureFile(std::int64_t size, const PictureFileRead& read,
                                 std::int64_t maxPixels) {
  if (size > MAX_PICTURE_FILE_BYTES) return PictureFileFailure(PictureFileFault::TooLarge);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size > 0 ? size : 0));
  std::size_t got = 0;
  while (got < bytes.size()) {
    const std::size_t left = bytes.size() - got;
    const std::size_t n = read(bytes.data() + got, left);
    if (n == 0) break;
    got += std::min(n, left);
  }
  // What a shrinking file left out is missing here, and the decoder says the file ends early.
  bytes.resize(got);
  return DecodeBmp(bytes, maxPixels);
}
