// The worker threads of the real platform layers.
#include "platform/window_platform.h"

#include <system_error>

CWorkerPool::~CWorkerPool() {
  for (Worker& w : m_workers) {
    if (w.thread.joinable()) w.thread.join();
  }
}

bool CWorkerPool::Start(AFX_THREADPROC proc, void* param, int priority, const void* owner) {
  ReapFinished();
  std::scoped_lock lock(m_mutex);
  // In the list before the thread starts, so that it is there before it can finish.
  Worker& worker = m_workers.emplace_back();
  worker.owner = owner;
  try {
    worker.thread = std::thread([this, proc, param, priority, &worker] {
      if (priority > 0) m_raise(priority);
      proc(param);
      worker.done.store(true, std::memory_order_release);
    });
  } catch (const std::system_error&) {
    m_workers.pop_back();
    return false;
  }
  return true;
}

int CWorkerPool::Running(const void* owner) {
  std::scoped_lock lock(m_mutex);
  int running = 0;
  for (const Worker& w : m_workers) {
    running += w.owner == owner && !w.done.load(std::memory_order_acquire);
  }
  return running;
}

void CWorkerPool::ReapFinished() {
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
