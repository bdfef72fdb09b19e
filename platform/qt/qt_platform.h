// CQtPlatform: the platform services on Qt 6. It runs our dialogs modally, starts workers on
// their own threads and hands the bytes of BMP files to our own decoder. A dialog's modal run ends
// only when every worker started from it has finished; meanwhile their requests are served.
#pragma once

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/platform.h"

class CQtDialogWindow;

class CQtPlatform : public IPlatform {
 public:
  CQtPlatform();
  ~CQtPlatform() override;

  INT_PTR RunModal(CDialog& dialog) override;
  bool BeginThread(AFX_THREADPROC proc, void* param, int priority) override;
  CImageLoadResult LoadBitmapFile(const std::string& path, std::int64_t maxPixels) override;
  void ShowHelp(const std::string& appName) override;

  // The dialog windows open now, the innermost last.
  const std::vector<CQtDialogWindow*>& OpenWindows() const { return m_open; }
  // Called for each window once it is built and before it is shown (tests use it).
  void SetWindowObserver(std::function<void(CQtDialogWindow&)> observer) {
    m_observer = std::move(observer);
  }
  bool WorkersRunning(const CQtDialogWindow* owner) { return RunningWorkers(owner) > 0; }
  // The workers started from this window that have not finished yet.
  int RunningWorkers(const CQtDialogWindow* owner);

 private:
  struct Worker {
    std::thread thread;
    std::atomic<bool> done{false};
    CQtDialogWindow* owner = nullptr;
  };
  void WaitForWorkers(const CQtDialogWindow* owner);
  void ReapFinished();

  std::vector<CQtDialogWindow*> m_open;
  std::mutex m_mutex;
  std::list<Worker> m_workers;
  std::function<void(CQtDialogWindow&)> m_observer;
};
