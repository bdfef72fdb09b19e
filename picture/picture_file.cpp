// The shared part of reading a picture file: the words for every refusal that comes before
// decoding, the checks of what the file is, and the bounded read loop.
#include "picture/picture_file.h"

#include <algorithm>

#include "picture/picture_limits.h"

namespace {

std::string FailureReason(const CFileFailure& failure) {
  const std::string& system = failure.systemText;
  switch (failure.fault) {
    case PictureFileFault::NoSuchFile:
      return "there is no such file";
    case PictureFileFault::IsFolder:
      return "it is a folder";
    case PictureFileFault::NotRegular:
      return "it is not a regular file";
    case PictureFileFault::AccessDenied:
      return "permission to read it is denied";
    case PictureFileFault::LinkLoop:
      return "its path has too many levels of symbolic links";
    case PictureFileFault::NameTooLong:
      return "its name is too long";
    case PictureFileFault::ReadError:
      return system.empty() ? "the system failed to read it"
                            : "the system failed to read it (" + system + ")";
    case PictureFileFault::CannotOpen:
      return system.empty() ? "it cannot be opened" : system;
    case PictureFileFault::TooLarge:
      return PictureFileTooLargeReason();
  }
  return system;
}

CPictureFileBytes Refused(const CFileFailure& failure) {
  CPictureFileBytes refused;
  refused.error = FailureReason(failure);
  return refused;
}

// Reads up to size bytes; a read that fails is a read error, whatever the system calls it.
CPictureFileBytes ReadBounded(IReadableFile& file, std::int64_t size) {
  CPictureFileBytes read;
  read.bytes.resize(static_cast<std::size_t>(size > 0 ? size : 0));
  std::size_t got = 0;
  while (got < read.bytes.size()) {
    const std::size_t left = read.bytes.size() - got;
    auto n = file.Read(read.bytes.data() + got, left);
    if (const auto* failure = std::get_if<CFileFailure>(&n)) {
      return Refused({PictureFileFault::ReadError, failure->systemText});
    }
    const std::size_t count = std::get<std::size_t>(n);
    if (count == 0) break;
    got += std::min(count, left);
  }
  // What a shrinking file left out is missing here, and the decoder says the file ends early.
  read.bytes.resize(got);
  read.ok = true;
  return read;
}

}  // namespace

CImageLoadResult PictureFileFailure(const CFileFailure& failure) {
  CImageLoadResult result;
  result.error = FailureReason(failure);
  return result;
}

CPictureFileBytes ReadPictureFileBytes(const std::string& path, IFileSystem& files) {
  auto opened = files.OpenForReading(path);
  if (const auto* failure = std::get_if<CFileFailure>(&opened)) return Refused(*failure);
  IReadableFile& file = *std::get<std::unique_ptr<IReadableFile>>(opened);
  const auto status = file.Status();
  if (const auto* failure = std::get_if<CFileFailure>(&status)) return Refused(*failure);
  const CFileStatus& info = std::get<CFileStatus>(status);
  switch (info.kind) {
    case CFileStatus::Kind::Folder:
      return Refused({PictureFileFault::IsFolder, {}});
    case CFileStatus::Kind::Other:
      // A device such as /dev/zero or a pipe has no size to bound the reads by: nothing of it
      // is read.
      return Refused({PictureFileFault::NotRegular, {}});
    case CFileStatus::Kind::Regular:
      break;
  }
  if (info.size > MAX_PICTURE_FILE_BYTES) return Refused({PictureFileFault::TooLarge, {}});
  return ReadBounded(file, info.size);
}
