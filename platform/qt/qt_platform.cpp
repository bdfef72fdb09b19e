// The platform services on Qt: modal runs, worker threads and BMP reading.
#include "platform/qt/qt_platform.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/picture_file.h"

namespace {

// One level above normal: a nice value one lower than the process's. Linux lets only a
// privileged process lower a nice value; elsewhere the thread keeps the normal priority.
void RaiseThisThread(int priority) {
  const auto tid = static_cast<id_t>(::syscall(SYS_gettid));
  errno = 0;
  const int nice = ::getpriority(PRIO_PROCESS, tid);
  if (errno == 0) ::setpriority(PRIO_PROCESS, tid, nice - priority);
}

}  // namespace

CQtPlatform::CQtPlatform() : CWindowPlatform(RaiseThisThread) {}

CImageLoadResult CQtPlatform::LoadBitmapFile(const std::string& path, std::int64_t maxPixels) {
  // Not blocking, so that a named pipe does not hold the window while it waits for a writer;
  // reads from a regular file are not affected. The system checks the path's length, so a name
  // of any length is only handed on, never copied into a buffer of ours.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return PictureFileErrnoFailure(errno);
  struct stat info {};
  CImageLoadResult result;
  if (::fstat(fd, &info) != 0) {
    result = PictureFileErrnoFailure(errno);
  } else if (S_ISDIR(info.st_mode)) {
    result = PictureFileFailure(PictureFileFault::IsFolder);
  } else if (!S_ISREG(info.st_mode)) {
    // A device such as /dev/zero or a pipe has no size to bound the reads by: nothing of it is
    // read.
    result = PictureFileFailure(PictureFileFault::NotRegular);
  } else {
    int readError = 0;
    result = ReadPictureFile(
        info.st_size,
        [fd, &readError](std::uint8_t* into, std::size_t count) -> std::optional<std::size_t> {
          while (true) {
            const ssize_t n = ::read(fd, into, count);
            if (n >= 0) return static_cast<std::size_t>(n);
            if (errno != EINTR) {
              readError = errno;
              return std::nullopt;
            }
          }
        },
        maxPixels);
    if (readError != 0) {
      result = PictureFileFailure(PictureFileFault::ReadError, std::strerror(readError));
    }
  }
  ::close(fd);
  return result;
}
