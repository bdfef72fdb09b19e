// The counter is nonblocking: a write that would overflow it and a read with nothing pending
// answer EAGAIN at once instead of waiting.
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

// Moves the counter's eight bytes with call, again while interrupted. EAGAIN is no failure: a
// write then finds the counter at its highest, a wake-up pending already, and a read finds
// nothing pending, taken by an earlier read. Any other failure ends the program: a lost write
// leaves a worker waiting, and a counter that cannot be emptied stays readable, so the window
// would spin on it.
template <class Call>
void Transfer(const Call& call, const char* what) {
  for (;;) {
    const ssize_t moved = call();
    if (moved == static_cast<ssize_t>(sizeof(std::uint64_t))) return;
    if (moved < 0 && errno == EINTR) continue;
    if (moved < 0 && errno == EAGAIN) return;
    Fail(what, moved);
  }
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
  Transfer([&] { return m_calls.write(m_fd, &one, sizeof one); },
           "cannot wake the window for a worker's request");
}

void CWakeCounter::Drain() {
  std::uint64_t count = 0;
  Transfer([&] { return m_calls.read(m_fd, &count, sizeof count); },
           "cannot take the window's wake-ups");
}
