// The platform services on Qt: modal runs, worker threads and BMP reading.
#include "platform/qt/qt_platform.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

#include "picture/picture_decode.h"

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

CImageLoadResult CQtPlatform::LoadPictureFile(const std::string& path,
                                              const CPictureRequest& request) {
  return ReadPictureFile(path, request, SystemFileSystem(), m_codec);
}
