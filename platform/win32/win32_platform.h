// CWin32Platform: the platform services on the Win32 API. It runs our dialogs modally as
// system dialogs, starts workers as system threads at the priority asked for, and reads BMP
// files into memory for our own decoder, as the Qt layer does. A dialog's modal run ends only
// when every worker started from it has finished; meanwhile their requests are served.
#pragma once

#include <atomic>
#include <functional>
#include <list>
#include <mutex>
#include <vector>

#include "platform/picture_file.h"
#include "platform/platform.h"

class CWin32DialogWindow;

// The fault for a system error code (GetLastError) that opening or examining a file gave;
// CannotOpen for one that has no words of our own, which then go with the system's text.
PictureFileFault Win32PictureFileFault(unsigned long error);
// The refusal for a system error code: PictureFileFailure of its fault, with the system's text.
CImageLoadResult Win32PictureFileFailure(unsigned long error);

class CWin32Platform : public IPlatform {
 public:
  CWin32Platform();
  ~CWin32Platform() override;

  INT_PTR RunModal(CDialog& dialog) override;
  bool BeginThread(AFX_THREADPROC proc, void* param, int priority) override;
  CImageLoadResult LoadBitmapFile(const std::string& path, std::int64_t maxPixels) override;
  void ShowHelp(const std::string& appName) override;

  // The dialog windows open now, the innermost last.
  const std::vector<CWin32DialogWindow*>& OpenWindows() const { return m_open; }
  // Called for each window once it is built and initialised, before it is shown.
  void SetWindowObserver(std::function<void(CWin32DialogWindow&)> observer) {
    m_observer = std::move(observer);
  }
  int RunningWorkers(const CWin32DialogWindow* owner);

 private:
  struct Worker {
    void* thread = nullptr;  // the system's thread handle
    AFX_THREADPROC proc = nullptr;
    void* param = nullptr;
    int priority = 0;
    std::atomic<bool> done{false};
    CWin32DialogWindow* owner = nullptr;
  };
  static unsigned __stdcall ThreadMain(void* worker);
  void ReapFinished(bool wait);

  std::vector<CWin32DialogWindow*> m_open;
  std::mutex m_mutex;
  std::list<Worker> m_workers;
  std::function<void(CWin32DialogWindow&)> m_observer;
};
