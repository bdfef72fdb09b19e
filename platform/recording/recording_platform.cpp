// The recording platform. Its thread is the windows' user-interface thread: a worker on a real
// thread that asks a window for something waits until this thread serves that window, which it
// does whenever it waits for workers.
#include "platform/recording/recording_platform.h"

#include <cassert>
#include <chrono>
#include <thread>

#include "platform/resource_lookup.h"

CRecordingPlatform::CRecordingPlatform(Threads threads)
    // Thread priorities mean nothing to the tests.
    : m_threads(threads), m_workers([](int) {}) {
  SetPlatform(this);
}

CRecordingPlatform::~CRecordingPlatform() {
  JoinWorkers();
  if (GetPlatform() == this) SetPlatform(nullptr);
}

CRecordingNativeWindow& CRecordingPlatform::Open(CDialog& dialog, const DialogTemplate& layout,
                                                 CSize baseUnits) {
  m_windows.push_back(std::make_unique<CRecordingNativeWindow>(dialog, layout, baseUnits));
  CRecordingNativeWindow& window = *m_windows.back();
  Track(window);
  window.Open();
  return window;
}

void CRecordingPlatform::Track(CRecordingNativeWindow& window) {
  m_open.push_back(&window);
  window.Core().SetJobQuery([this, &window] { return m_workers.Running(&window) > 0; });
}

void CRecordingPlatform::JoinWorkers() {
  ServeWhileRunning(nullptr);
  m_workers.ReapFinished();
}

bool CRecordingPlatform::Running(const CRecordingNativeWindow* owner) {
  if (owner != nullptr) return m_workers.Running(owner) > 0;
  if (m_workers.Running(nullptr) > 0) return true;
  for (const CRecordingNativeWindow* window : m_open) {
    if (m_workers.Running(window) > 0) return true;
  }
  return false;
}

// A served wake-up may run a posted command that opens a modal dialog, which adds to the open
// windows, so each round serves the windows open as it begins.
void CRecordingPlatform::ServeWhileRunning(CRecordingNativeWindow* owner) {
  while (Running(owner)) {
    const std::vector<CRecordingNativeWindow*> open = m_open;
    for (CRecordingNativeWindow* window : open) {
      window->ServeWakes();
      window->ServeTimer();
    }
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  // Once no job runs, the pump's last round shows what the last one published, rests, and ends
  // a window that was closed while the job ran.
  if (owner != nullptr) {
    owner->ServeTimer();
    return;
  }
  const std::vector<CRecordingNativeWindow*> open = m_open;
  for (CRecordingNativeWindow* window : open) window->ServeTimer();
}

INT_PTR CRecordingPlatform::RunModal(CDialog& dialog) {
  m_modalRuns.push_back(dialog.TemplateId());
  const DialogTemplate* layout = FindDialogResource(dialog.TemplateId());
  assert(layout != nullptr && "dialog without a layout");
  if (layout == nullptr) return -1;
  CRecordingNativeWindow window(dialog, *layout);
  Track(window);
  window.Open();
  INT_PTR result = IDOK;
  if (m_modalScript) {
    const std::function<void(CRecordingNativeWindow&)> script = m_modalScript;
    script(window);
    result = window.Ended() ? window.EndResult() : IDCANCEL;
  }
  ServeWhileRunning(&window);
  m_open.pop_back();
  return result;
}

bool CRecordingPlatform::BeginThread(AFX_THREADPROC proc, void* param, int priority) {
  if (m_failStarts) return false;
  CRecordingNativeWindow* owner = m_open.empty() ? nullptr : m_open.back();
  if (m_threads == Threads::Real && !m_workers.Start(proc, param, priority, owner)) return false;
  ++m_started;
  if (m_threads == Threads::Inline) proc(param);
  // As on a real layer, a job's start sets the pump of its window going.
  if (owner != nullptr) owner->Core().StartPump();
  return true;
}

namespace {

// The codec of a platform that reads no format but BMP.
class CNoPictureCodec : public IPictureCodec {
 public:
  std::optional<std::string> Decode(std::span<const std::uint8_t>, const CDecodeRequest&,
                                    IPictureRows&) override {
    return std::string("it is not a BMP picture");
  }
  std::variant<std::vector<std::uint8_t>, std::string> EncodePng(const CLoadedImage&) override {
    return std::string("PNG pictures cannot be written");
  }
};

}  // namespace

IPictureCodec& CRecordingPlatform::PictureCodec() {
  static CNoPictureCodec none;
  return m_codec != nullptr ? *m_codec : none;
}

CImageLoadResult CRecordingPlatform::LoadPictureFile(const std::string& path,
                                                     const CPictureRequest& request) {
  if (m_loader) return m_loader(path, request);
  CImageLoadResult result;
  result.error = "no loader";
  return result;
}
