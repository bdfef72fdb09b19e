// CWindowPlatform: the platform services that are the same on every real window system, for a
// window type that owns a CWindowCore. It runs a dialog modally over the window opened last,
// starts workers on their own threads and keeps which window started each, and ends a modal
// run only when every worker started from it has finished, serving their requests meanwhile.
// A layer supplies its window type, a way to serve its events and its thread priorities.
#pragma once

#include <atomic>
#include <cassert>
#include <functional>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/dialog.h"
#include "platform/platform.h"
#include "platform/resource_lookup.h"
#include "platform/window_core.h"

// Worker threads, each with the window it was started from; all are joined by the end.
class CWorkerPool {
 public:
  // raise(priority) runs first on each new thread whose priority is above normal.
  explicit CWorkerPool(void (*raise)(int priority)) : m_raise(raise) {}
  ~CWorkerPool();
  // Starts proc(param) at once; false when no thread could be started.
  bool Start(AFX_THREADPROC proc, void* param, int priority, const void* owner);
  // The workers started from owner that have not finished yet.
  int Running(const void* owner);
  // Joins the workers that have finished.
  void ReapFinished();

 private:
  struct Worker {
    std::thread thread;
    std::atomic<bool> done{false};
    const void* owner = nullptr;
  };
  void (*m_raise)(int);
  std::mutex m_mutex;
  std::list<Worker> m_workers;
};

template <class Window>
class CWindowPlatform : public IPlatform {
 public:
  explicit CWindowPlatform(void (*raise)(int priority)) : m_workers(raise) { SetPlatform(this); }
  ~CWindowPlatform() override {
    if (GetPlatform() == this) SetPlatform(nullptr);
  }

  INT_PTR RunModal(CDialog& dialog) override {
    const DialogTemplate* layout = FindDialogResource(dialog.TemplateId());
    assert(layout != nullptr && "dialog without a layout");
    if (layout == nullptr) return -1;
    Window window(dialog, *layout, m_open.empty() ? nullptr : m_open.back());
    CWindowCore& core = window.Core();
    m_open.push_back(&window);
    core.SetJobQuery([this, &window] { return RunningWorkers(&window) > 0; });
    core.SetOpenObserver([this, &window] {
      if (m_observer) m_observer(window);
    });
    const INT_PTR result = window.RunModal();
    // The window object outlives every job it started: wait for them, serving their requests.
    while (RunningWorkers(&window) > 0) ServeEvents();
    m_workers.ReapFinished();
    core.ApplyPending();
    dialog.AttachBackend(nullptr);
    m_open.pop_back();
    return core.Ended() ? core.Result() : result;
  }

  bool BeginThread(AFX_THREADPROC proc, void* param, int priority) override {
    Window* owner = m_open.empty() ? nullptr : m_open.back();
    if (!m_workers.Start(proc, param, priority, owner)) return false;
    if (owner != nullptr) owner->Core().StartPump();
    return true;
  }

  // Help is not written yet: the window opened last says so.
  void ShowHelp(const std::string& appName) override {
    if (m_open.empty()) return;
    m_open.back()->MessageBox("No help is available for " + appName + ".", appName,
                              MB_OK | MB_ICONINFORMATION);
  }

  // The dialog windows open now, the innermost last.
  const std::vector<Window*>& OpenWindows() const { return m_open; }
  // Called for each window once it is built and initialised, before it is shown.
  void SetWindowObserver(std::function<void(Window&)> observer) {
    m_observer = std::move(observer);
  }
  int RunningWorkers(const Window* owner) { return m_workers.Running(owner); }
  bool WorkersRunning(const Window* owner) { return RunningWorkers(owner) > 0; }

 protected:
  // Serves the user-interface thread's events for a few milliseconds.
  virtual void ServeEvents() = 0;

 private:
  std::vector<Window*> m_open;
  std::function<void(Window&)> m_observer;
  CWorkerPool m_workers;
};
