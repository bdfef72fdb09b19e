// The C library's error numbers in our terms, which every system's calls may set.
#include "picture/file_system.h"

#include <cerrno>
#include <cstring>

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
