// CRecordingPlatform: the platform services for tests, over recording windows. It opens a main
// window for a test to act in, runs each modal dialog on a recording window of its own with a
// scripted user, starts jobs inline or on real threads, and, while it waits for workers, serves
// the open windows' events as the user-interface thread's event loop would.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/platform.h"
#include "platform/recording/recording_native_window.h"
#include "platform/window_platform.h"

class CRecordingPlatform : public IPlatform {
 public:
  enum class Threads { Inline, Real };
  explicit CRecordingPlatform(Threads threads = Threads::Inline);
  ~CRecordingPlatform() override;

  // Opens the dialog's window as a modal run would and leaves it open for the test to act in
  // until the platform ends, on this thread, which the window takes for its user-interface
  // thread. The layout and the base units are the window's (see CRecordingNativeWindow).
  CRecordingNativeWindow& Open(CDialog& dialog, const DialogTemplate& layout,
                               CSize baseUnits = CSize{6, 13});
  // Waits for every worker started on a real thread, serving the open windows' wake-ups and
  // pumps meanwhile, and then runs each pump's last round.
  void JoinWorkers();
  int ThreadsStarted() const { return m_started; }
  void FailThreadStarts(bool fail) { m_failStarts = fail; }
  std::vector<UINT> ModalRuns() const { return m_modalRuns; }
  // Runs in each modal dialog once it has opened, as the user would act in it; the run then
  // answers what the dialog ended with, or IDCANCEL when it is still open. Without a script a
  // modal run opens the dialog and answers IDOK.
  void ScriptModal(std::function<void(CRecordingNativeWindow&)> script) {
    m_modalScript = std::move(script);
  }
  int HelpShown() const { return m_helpShown; }
  // What LoadPictureFile answers.
  void SetImageLoader(
      std::function<CImageLoadResult(const std::string&, const CPictureRequest&)> loader) {
    m_loader = std::move(loader);
  }

  // The codec PictureCodec answers; without one, every picture that is not a BMP is refused.
  void SetPictureCodec(IPictureCodec* codec) { m_codec = codec; }

  INT_PTR RunModal(CDialog& dialog) override;
  bool BeginThread(AFX_THREADPROC proc, void* param, int priority) override;
  CImageLoadResult LoadPictureFile(const std::string& path,
                                   const CPictureRequest& request) override;
  void ShowHelp(const std::string&) override { ++m_helpShown; }
  IPictureCodec& PictureCodec() override;

 private:
  // Puts a window on top of the open ones: the jobs started now are its own.
  void Track(CRecordingNativeWindow& window);
  // Whether a worker started from owner runs, or with null any worker.
  bool Running(const CRecordingNativeWindow* owner);
  // Serves the open windows while Running(owner).
  void ServeWhileRunning(CRecordingNativeWindow* owner);

  Threads m_threads;
  // The windows Open made, and every open window, the innermost last.
  std::vector<std::unique_ptr<CRecordingNativeWindow>> m_windows;
  std::vector<CRecordingNativeWindow*> m_open;
  // Declared after the windows so that any worker still known is joined before they go.
  CWorkerPool m_workers;
  int m_started = 0;
  bool m_failStarts = false;
  std::vector<UINT> m_modalRuns;
  std::function<void(CRecordingNativeWindow&)> m_modalScript;
  int m_helpShown = 0;
  std::function<CImageLoadResult(const std::string&, const CPictureRequest&)> m_loader;
  IPictureCodec* m_codec = nullptr;
};
