// A mutex that serves its waiters in arrival order. The Auto job takes the field lock once per
// generation, back to back; with a plain mutex it could take it again before a waiting
// user-interface thread wakes up, and a paint or a pointer gesture would wait for many
// generations. Here a waiter is always served before the job's next generation.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "shell/thread_safety.h"

class CAPABILITY("mutex") CTicketMutex {
 public:
  void lock() ACQUIRE() {
    std::unique_lock guard(m_mutex);
    const std::uint64_t ticket = m_nextTicket++;
    m_turn.wait(guard, [&] { return m_serving == ticket; });
  }

  // Takes the lock only when nobody holds it or waits for it.
  bool try_lock() TRY_ACQUIRE(true) {
    std::scoped_lock guard(m_mutex);
    if (m_serving != m_nextTicket) return false;
    ++m_nextTicket;
    return true;
  }

  // How many threads have taken a ticket and wait behind the one being served. Tests read it
  // to know that a thread has queued before the next one comes, so arrival order is known.
  std::uint64_t Waiting() const {
    std::scoped_lock guard(m_mutex);
    return m_nextTicket == m_serving ? 0 : m_nextTicket - m_serving - 1;
  }

  void unlock() RELEASE() {
    {
      std::scoped_lock guard(m_mutex);
      ++m_serving;
    }
    m_turn.notify_all();
  }

 private:
  mutable std::mutex m_mutex;
  std::condition_variable m_turn;
  std::uint64_t m_nextTicket = 0;
  std::uint64_t m_serving = 0;
};

// Holds a ticket mutex for its own lifetime, in a way the thread-safety analysis follows
// (the standard library's guards carry no annotations).
class SCOPED_CAPABILITY CTicketLock {
 public:
  explicit CTicketLock(CTicketMutex& mutex) ACQUIRE(mutex) : m_mutex(mutex) { m_mutex.lock(); }
  ~CTicketLock() RELEASE() { m_mutex.unlock(); }
  CTicketLock(const CTicketLock&) = delete;
  CTicketLock& operator=(const CTicketLock&) = delete;

 private:
  CTicketMutex& m_mutex;
};
