// The shared part of reading a picture file: the size limit, the words for every refusal that
// comes before decoding, and the bounded read loop.
#include "platform/picture_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/bmp_decoder.h"

CImageLoadResult PictureFileFailure(PictureFileFault fault, const std::string& systemText) {
  CImageLoadResult result;
  switch (fault) {
    case PictureFileFault::NoSuchFile:
      result.error = "there is no such file";
      break;
    case PictureFileFault::IsFolder:
      result.error = "it is a folder";
      break;
    case PictureFileFault::NotRegular:
      result.error = "it is not a regular file";
      break;
    case PictureFileFault::AccessDenied:
      result.error = "permission to read it is denied";
      break;
    case PictureFileFault::LinkLoop:
      result.error = "its path has too many levels of symbolic links";
      break;
    case PictureFileFault::NameTooLong:
      result.error = "its name is too long";
      break;
    case PictureFileFault::ReadError:
      result.error = "the system failed to read it";
      if (!systemText.empty()) result.error += " (" + systemText + ")";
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

PictureFileFault PictureFileFaultOfErrno(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:  // a name in the path that should be a folder is a file
      return PictureFileFault::NoSuchFile;
    case EISDIR:
      return PictureFileFault::IsFolder;
    case EACCES:
    case EPERM:
      return PictureFileFault::AccessDenied;
    case ELOOP:
      return PictureFileFault::LinkLoop;
    case ENAMETOOLONG:
      return PictureFileFault::NameTooLong;
    case EIO:
      return PictureFileFault::ReadError;
    default:
      return PictureFileFault::CannotOpen;
  }
}

CImageLoadResult PictureFileErrnoFailure(int error) {
  return PictureFileFailure(PictureFileFaultOfErrno(error), std::strerror(error));
}

CImageLoadResult ReadPictureFile(std::int64_t size, const PictureFileRead& read,
                                 std::int64_t maxPixels) {
  if (size > MAX_PICTURE_FILE_BYTES) return PictureFileFailure(PictureFileFault::TooLarge);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size > 0 ? size : 0));
  std::size_t got = 0;
  while (got < bytes.size()) {
    const std::size_t left = bytes.size() - got;
    const std::optional<std::size_t> n = read(bytes.data() + got, left);
    if (!n) return PictureFileFailure(PictureFileFault::ReadError);
    if (*n == 0) break;
    got += std::min(*n, left);
  }
  // What a shrinking file left out is missing here, and the decoder says the file ends early.
  bytes.resize(got);
  return DecodeBmp(bytes, maxPixels);
}
