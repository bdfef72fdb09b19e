// The C library's error numbers in our terms, which every system's calls may set, and the
// temporary names every system's file system shares.
#include "picture/file_system.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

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

CFileFailure ErrnoFileFailure(int error) {
  return {PictureFileFaultOfErrno(error), std::strerror(error)};
}

CWriteFailure ErrnoWriteFailure(int error) {
  switch (error) {
    case EEXIST:
      return {CWriteFailure::Kind::Exists, std::strerror(error)};
    case EACCES:
    case EPERM:
    case EROFS:
      return {CWriteFailure::Kind::Refused, std::strerror(error)};
    default:
      return {CWriteFailure::Kind::Other, std::strerror(error)};
  }
}

std::string IFileSystem::TemporaryName() {
  std::random_device random;
  const std::uint64_t bits = (std::uint64_t{random()} << 32) ^ random();
  char name[32];
  std::snprintf(name, sizeof name, ".mottle-%016llx.tmp", static_cast<unsigned long long>(bits));
  return name;
}
