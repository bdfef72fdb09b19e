// The counter is nonblocking: a write that would overflow it and a read with nothing pending
// answer EAGAIN at once, and neither is a failure. An interrupted call is made again.
#include "platform/qt/wake_counter.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <system_error>

#include "platform/fatal_failure.h"

namespace {

[[noreturn]] void Fail(const char* what, ssize_t result) {
  const std::string reason = result < 0 ? std::generic_category().message(errno)
                                        : std::to_string(result) + " bytes moved instead of 8";
  ExitWithFailure(std::string(what) + ": " + reason);
}

}  // namespace

CWakeCounterCalls SystemWakeCounterCalls() {
  return CWakeCounterCalls{::eventfd, ::read, ::write};
}

CWakeCounter::CWakeCounter(CWakeCounterCalls calls)
    : m_calls(calls), m_fd(m_calls.create(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  if (m_fd < 0) Fail("cannot set up the window's wake-up for its workers", m_fd);
}

// Closing releases the descriptor even when it reports an error, and nothing waits on it any
// more: the result tells nothing that could still matter.
CWakeCounter::~CWakeCounter() {
  ::close(m_fd);
}

void CWakeCounter::Signal() {
  const std::uint64_t one = 1;
  for (;;) {
    const ssize_t put = m_calls.write(m_fd, &one, sizeof one);
    if (put == static_cast<ssize_t>(sizeof one)) return;
    if (put < 0 && errno == EINTR) continue;
    // The counter is at its highest: a wake-up is pending already.
    if (put < 0 && errno == EAGAIN) return;
    Fail("cannot wake the window for a worker's request", put);
  }
}

void CWakeCounter::Drain() {
  std::uint64_t count = 0;
  for (;;) {
    const ssize_t got = m_calls.read(m_fd, &count, sizeof count);
    if (got == static_cast<ssize_t>(sizeof count)) return;
    if (got < 0 && errno == EINTR) continue;
    // Nothing pending: an earlier read took this wake-up.
    if (got < 0 && errno == EAGAIN) return;
    // A counter that cannot be emptied stays readable, and the window would spin on it.
    Fail("cannot take the window's wake-ups", got);
  }
}
