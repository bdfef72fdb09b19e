// CUiCall: a worker's synchronous request to the user-interface thread. The worker hands over a
// callable and waits until the user-interface thread has run it; the user-interface thread
// runs it whenever it serves the hand-over, which the platform arranges by waking its event
// loop. Everything crosses threads through a standard mutex and condition variable, so the
// thread sanitiser sees every hand-over, and nothing is allocated: the callable stays on the
// waiting worker's stack.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>

class CUiCall {
 public:
  // wake is called on the worker's thread after a request is handed over; it must make the
  // user-interface thread call Serve() soon, without waiting for it.
  explicit CUiCall(std::function<void()> wake) : m_wake(std::move(wake)) {}

  // The thread that serves the hand-over; calls made on it run at once.
  void SetUiThread(std::thread::id id) { m_uiThread = id; }
  bool IsUiThread() const { return std::this_thread::get_id() == m_uiThread; }

  // Runs fn on the user-interface thread and returns once it has run there. Requests from
  // several workers are served one at a time, each whole.
  template <class Fn>
  void Run(Fn&& fn) {
    if (IsUiThread()) {
      fn();
      return;
    }
    using F = std::remove_reference_t<Fn>;
    Hand(&fn, [](void* f) { (*static_cast<F*>(f))(); });
  }

  // User-interface thread: runs the request waiting, if any.
  void Serve();

 private:
  using Thunk = void (*)(void*);
  void Hand(void* callable, Thunk thunk);

  std::function<void()> m_wake;
  std::thread::id m_uiThread = std::this_thread::get_id();
  // Held by one requesting worker from its hand-over until its request has run.
  std::mutex m_callers;
  std::mutex m_mutex;
  std::condition_variable m_done;
  void* m_callable = nullptr;
  Thunk m_thunk = nullptr;
  bool m_running = false;
};
