// CWakeCounter: the event counter through which any thread wakes the user-interface thread's
// event loop, which watches its descriptor. A wake-up that fails would leave a worker waiting
// for its request for ever, so every failure of the counter ends the program with one line on
// standard error (fatal_failure.h) instead of a hang.
#pragma once

#include <sys/types.h>

#include <cstddef>

// The system calls the counter makes; a test hands in its own to make one of them fail.
struct CWakeCounterCalls {
  int (*create)(unsigned int initial, int flags);
  ssize_t (*read)(int fd, void* buffer, std::size_t size);
  ssize_t (*write)(int fd, const void* buffer, std::size_t size);
};
// The system's own eventfd, read and write.
CWakeCounterCalls SystemWakeCounterCalls();

class CWakeCounter {
 public:
  explicit CWakeCounter(CWakeCounterCalls calls = SystemWakeCounterCalls());
  CWakeCounter(const CWakeCounter&) = delete;
  CWakeCounter& operator=(const CWakeCounter&) = delete;
  ~CWakeCounter();

  // The descriptor to watch: readable while a wake-up is pending.
  int Descriptor() const { return m_fd; }
  // Any thread: makes a wake-up pending, without waiting.
  void Signal();
  // The user-interface thread, once the descriptor is readable: takes the pending wake-ups.
  void Drain();

 private:
  CWakeCounterCalls m_calls;
  int m_fd;
};
