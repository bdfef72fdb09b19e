// The platform services on Qt: modal runs, worker threads and BMP reading.
#include "platform/qt/qt_platform.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QMessageBox>

#include <cassert>
#include <system_error>

#include "platform/dialog.h"
#include "platform/qt/qt_dialog_window.h"
#include "platform/qt/qt_pixels.h"
#include "platform/resources.h"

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

}  // namespace

CQtPlatform::CQtPlatform() { SetPlatform(this); }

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
  dialog.AttachBackend(&window);
  const bool defaultFocus = dialog.OnInitDialog();
  window.PrepareToShow(defaultFocus);
  if (m_observer) m_observer(window);
  const int result = window.exec();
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
  return true;
}

bool CQtPlatform::WorkersRunning(const CQtDialogWindow* owner) {
  std::scoped_lock lock(m_mutex);
  for (const Worker& w : m_workers) {
    if (w.owner == owner && !w.done.load(std::memory_order_acquire)) return true;
  }
  return false;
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
  CImageLoadResult result;
  const QString file = QString::fromStdString(path);
  if (!QFileInfo(file).isFile()) {
    result.error = QFileInfo::exists(file) ? "it is not a file" : "there is no such file";
    return result;
  }
  QImageReader reader(file, "bmp");
  reader.setAutoDetectImageFormat(false);
  const QSize size = reader.size();
  if (!size.isValid() || size.isEmpty()) {
    result.error = "it is not a BMP picture Mottle can read";
    return result;
  }
  if (static_cast<std::int64_t>(size.width()) * size.height() > maxPixels) {
    result.error = "the picture is larger than " + std::to_string(maxPixels) + " pixels";
    return result;
  }
  // Qt's own limit must not refuse what ours lets through.
  QImageReader::setAllocationLimit(
      static_cast<int>(std::max<std::int64_t>(256, maxPixels * 4 / (1024 * 1024) + 1)));
  const QImage image = reader.read().convertToFormat(QImage::Format_RGB32);
  if (image.isNull()) {
    result.error = reader.errorString().toStdString();
    if (result.error.empty()) result.error = "the picture data is damaged";
    return result;
  }
  result.image.width = image.width();
  result.image.height = image.height();
  result.image.pixels.resize(static_cast<std::size_t>(image.width()) * image.height());
  for (int j = 0; j < image.height(); ++j) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(j));
    COLORREF* out = result.image.pixels.data() + static_cast<std::size_t>(j) * image.width();
    for (int i = 0; i < image.width(); ++i) out[i] = CellFromRgb(line[i]);
  }
  result.ok = true;
  return result;
}

void CQtPlatform::ShowHelp(const std::string& appName) {
  QWidget* owner = m_open.empty() ? nullptr : m_open.back();
  const QString name = QString::fromStdString(appName);
  QMessageBox box(QMessageBox::Information, name,
                  QStringLiteral("No help is available for %1.").arg(name), QMessageBox::Ok,
                  owner);
  box.exec();
}
