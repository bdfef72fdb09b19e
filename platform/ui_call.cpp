// The hand-over slot: one request at a time, cleared by the user-interface thread once it has
// run, which is what the waiting worker waits for.
#include "platform/ui_call.h"

void CUiCall::Hand(void* callable, Thunk thunk) {
  std::scoped_lock caller(m_callers);
  std::unique_lock lock(m_mutex);
  m_callable = callable;
  m_thunk = thunk;
  lock.unlock();
  m_wake();
  lock.lock();
  m_done.wait(lock, [this] { return m_thunk == nullptr; });
}

void CUiCall::Serve() {
  std::unique_lock lock(m_mutex);
  // A request that serves events while it runs must not be run again from inside itself.
  if (m_thunk == nullptr || m_running) return;
  m_running = true;
  void* const callable = m_callable;
  const Thunk thunk = m_thunk;
  // The request runs without the lock: it may itself take a while or serve other events, and
  // its worker stays blocked on the cleared slot until it has finished.
  lock.unlock();
  thunk(callable);
  lock.lock();
  m_callable = nullptr;
  m_thunk = nullptr;
  m_running = false;
  lock.unlock();
  m_done.notify_all();
}
