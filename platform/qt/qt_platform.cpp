// The platform services on Qt: modal runs, worker threads and BMP reading.
#include "platform/qt/qt_platform.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>

#include <cassert>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/dialog.h"
#include "platform/picture_file.h"
#include "platform/qt/qt_dialog_window.h"
#include "platform/resource_lookup.h"

namespace {

// One level above normal: a nice value one lower than the process's. Linux lets only a
// privileged process lower a nice value; elsewhere the thread keeps the normal priority.
void RaiseThisThread(int priority) {
  if (priority <= 0) return;
  const auto tid = static_cast<id_t>(::syscall(SYS_gettid));
  errno = 0;
  const int nice = ::getpriority(PRIO_PROCESS, tid);
  if (errno == 0) ::setpriority(PRIO_PROCESS, tid, nice - priority);
}

// Runs the main window until it has ended. QDialog::exec would make it application modal, which
// the window manager is told of (_NET_WM_STATE_MODAL) and some taskbars skip; with no other
// window of ours open at the time, modality would block nothing anyway. Dialogs it opens are
// modal over it as ever.
int RunTopLevel(CQtDialogWindow& window) {
  QEventLoop loop;
  QObject::connect(&window, &QDialog::finished, &loop, &QEventLoop::exit);
  window.show();
  return loop.exec(QEventLoop::DialogExec);
}

}  // namespace

CQtPlatform::CQtPlatform() {
  SetPlatform(this);
}

CQtPlatform::~CQtPlatform() {
  for (Worker& w : m_workers) {
    if (w.thread.joinable()) w.thread.join();
  }
  if (GetPlatform() == this) SetPlatform(nullptr);
}

INT_PTR CQtPlatform::RunModal(CDialog& dialog) {
  const DialogTemplate* layout = FindDialogResource(dialog.TemplateId());
  assert(layout != nullptr && "dialog without a layout");
  if (layout == nullptr) return -1;
  QWidget* owner = m_open.empty() ? nullptr : m_open.back();
  CQtDialogWindow window(dialog, *layout, owner);
  m_open.push_back(&window);
  window.SetJobQuery([this, &window] { return WorkersRunning(&window); });
  dialog.AttachBackend(&window);
  const bool defaultFocus = dialog.OnInitDialog();
  window.PrepareToShow(defaultFocus);
  if (m_observer) m_observer(window);
  const int result = owner != nullptr ? window.exec() : RunTopLevel(window);
  // The window object outlives every job it started: wait for them, serving their requests.
  WaitForWorkers(&window);
  window.ApplyPending();
  dialog.AttachBackend(nullptr);
  m_open.pop_back();
  return result;
}

bool CQtPlatform::BeginThread(AFX_THREADPROC proc, void* param, int priority) {
  ReapFinished();
  std::scoped_lock lock(m_mutex);
  Worker& worker = m_workers.emplace_back();
  worker.owner = m_open.empty() ? nullptr : m_open.back();
  try {
    worker.thread = std::thread([proc, param, priority, &worker] {
      RaiseThisThread(priority);
      proc(param);
      worker.done.store(true, std::memory_order_release);
    });
  } catch (const std::system_error&) {
    m_workers.pop_back();
    return false;
  }
  if (worker.owner != nullptr) worker.owner->StartPump();
  return true;
}

int CQtPlatform::RunningWorkers(const CQtDialogWindow* owner) {
  std::scoped_lock lock(m_mutex);
  int running = 0;
  for (const Worker& w : m_workers) {
    running += w.owner == owner && !w.done.load(std::memory_order_acquire);
  }
  return running;
}

void CQtPlatform::WaitForWorkers(const CQtDialogWindow* owner) {
  while (WorkersRunning(owner)) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  ReapFinished();
}

void CQtPlatform::ReapFinished() {
  std::scoped_lock lock(m_mutex);
  for (auto it = m_workers.begin(); it != m_workers.end();) {
    if (it->done.load(std::memory_order_acquire)) {
      it->thread.join();
      it = m_workers.erase(it);
    } else {
      ++it;
    }
  }
}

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

void CQtPlatform::ShowHelp(const std::string& appName) {
  QWidget* owner = m_open.empty() ? nullptr : m_open.back();
  const QString name = QString::fromStdString(appName);
  QMessageBox box(QMessageBox::Information, name,
                  QStringLiteral("No help is available for %1.").arg(name), QMessageBox::Ok, owner);
  box.exec();
}
