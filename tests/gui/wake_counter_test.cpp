// The Qt layer's wake-up counter: a pending wake-up makes its descriptor readable and a drain
// takes it; a full counter and an interrupted call are no failure; every other failure of its
// system calls ends the program with status 1 and exactly one line on standard error, where it
// would otherwise leave a worker waiting for ever. The failures come from stand-ins for the
// system calls.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "platform/qt/wake_counter.h"

namespace {

bool Pending(const CWakeCounter& counter) {
  pollfd watched{counter.Descriptor(), POLLIN, 0};
  return ::poll(&watched, 1, 0) == 1 && (watched.revents & POLLIN) != 0;
}

// Stand-ins for the system calls: each fails as its name says, or fails once and then makes
// the real call.
int CreateFailsWithTooManyFiles(unsigned int, int) {
  errno = EMFILE;
  return -1;
}
ssize_t WriteFailsWithBadDescriptor(int, const void*, std::size_t) {
  errno = EBADF;
  return -1;
}
ssize_t WriteFailsWhenFull(int, const void*, std::size_t) {
  errno = EAGAIN;
  return -1;
}
ssize_t WriteMovesHalf(int, const void*, std::size_t size) {
  return static_cast<ssize_t>(size / 2);
}
ssize_t ReadFailsWithInputOutput(int, void*, std::size_t) {
  errno = EIO;
  return -1;
}
bool g_interrupted = false;
ssize_t WriteInterruptedOnce(int fd, const void* buffer, std::size_t size) {
  if (!g_interrupted) {
    g_interrupted = true;
    errno = EINTR;
    return -1;
  }
  return ::write(fd, buffer, size);
}
ssize_t ReadInterruptedOnce(int fd, void* buffer, std::size_t size) {
  if (!g_interrupted) {
    g_interrupted = true;
    errno = EINTR;
    return -1;
  }
  return ::read(fd, buffer, size);
}

TEST(WakeCounter, ASignalIsPendingUntilDrainedAndManyAreOne) {
  CWakeCounter counter;
  EXPECT_FALSE(Pending(counter));
  counter.Drain();
  counter.Signal();
  counter.Signal();
  EXPECT_TRUE(Pending(counter));
  counter.Drain();
  EXPECT_FALSE(Pending(counter)) << "one drain takes every signal";
}

TEST(WakeCounter, ACounterAtItsHighestAlreadyHasAWakeUpPending) {
  CWakeCounter counter;
  const std::uint64_t highest = 0xFFFFFFFFFFFFFFFEu;
  ASSERT_EQ(::write(counter.Descriptor(), &highest, sizeof highest), 8);
  counter.Signal();
  EXPECT_TRUE(Pending(counter));

  CWakeCounterCalls full = SystemWakeCounterCalls();
  full.write = WriteFailsWhenFull;
  CWakeCounter refused(full);
  refused.Signal();
}

TEST(WakeCounter, AnInterruptedCallIsMadeAgain) {
  CWakeCounterCalls calls = SystemWakeCounterCalls();
  calls.write = WriteInterruptedOnce;
  calls.read = ReadInterruptedOnce;
  CWakeCounter counter(calls);
  g_interrupted = false;
  counter.Signal();
  EXPECT_TRUE(Pending(counter));
  g_interrupted = false;
  counter.Drain();
  EXPECT_FALSE(Pending(counter));
}

struct FailureCase {
  const char* name;
  CWakeCounterCalls calls;
  void (*use)(CWakeCounter&);
  const char* line;
};

class WakeCounterFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(WakeCounterFailure, EndsTheProgramWithOneLine) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const FailureCase& c = GetParam();
  EXPECT_EXIT(
      {
        CWakeCounter counter(c.calls);
        c.use(counter);
      },
      ::testing::ExitedWithCode(1), ::testing::Matcher<const std::string&>(c.line));
}

CWakeCounterCalls With(ssize_t (*write)(int, const void*, std::size_t),
                       ssize_t (*read)(int, void*, std::size_t) = nullptr) {
  CWakeCounterCalls calls = SystemWakeCounterCalls();
  if (write != nullptr) calls.write = write;
  if (read != nullptr) calls.read = read;
  return calls;
}

void Signal(CWakeCounter& counter) {
  counter.Signal();
}
void SignalAndDrain(CWakeCounter& counter) {
  counter.Signal();
  counter.Drain();
}

INSTANTIATE_TEST_SUITE_P(
    Calls, WakeCounterFailure,
    ::testing::Values(
        FailureCase{"Create",
                    {CreateFailsWithTooManyFiles, ::read, ::write},
                    Signal,
                    "Mottle: cannot set up the window's wake-up for its workers: Too many open "
                    "files\n"},
        FailureCase{"Write", With(WriteFailsWithBadDescriptor), Signal,
                    "Mottle: cannot wake the window for a worker's request: Bad file "
                    "descriptor\n"},
        FailureCase{"ShortWrite", With(WriteMovesHalf), Signal,
                    "Mottle: cannot wake the window for a worker's request: 4 bytes moved "
                    "instead of 8\n"},
        FailureCase{"Read", With(nullptr, ReadFailsWithInputOutput), SignalAndDrain,
                    "Mottle: cannot take the window's wake-ups: Input/output error\n"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

}  // namespace
