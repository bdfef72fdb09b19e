// Pipe plumbing for ChildProcess: fork/exec with the child's stdin and stdout on pipes, and
// non-blocking parent ends driven by poll with deadlines. A child that cannot be set up or
// started is reported with the system's reason, never left to look like a program that ended
// with status 127.
#include "tests/console/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Clamping at zero matters because poll takes a negative timeout as "wait for ever". Fractions are
// cut off, so with 0.9 ms left the result is 0 and poll only checks without waiting.
int MillisecondsUntil(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

// Resetting the caller's variable to -1 makes a second close do nothing; otherwise it could close
// an unrelated file that had since been given the same number.
void CloseFd(int& fd) {
  if (fd >= 0) {
    ::close(fd);
    fd = -1;
  }
}

[[noreturn]] void ThrowSystemError(const std::string& what, int error) {
  throw std::runtime_error(what + ": " + std::strerror(error));
}

// Waits until the child has either replaced itself with the program, which closes the
// close-on-exec pipe end it holds, or written the errno of the step that failed before that.
// Returns that errno, or 0 when the program runs.
int ReadStartError(int report) {
  int error = 0;
  ssize_t got = 0;
  do {
    got = ::read(report, &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  return got == static_cast<ssize_t>(sizeof error) ? error : 0;
}

}  // namespace

ChildProcess::ChildProcess(const std::string& path, const std::vector<std::string>& arguments,
                           const ChildFiles& files) {
  // A child that ends while input is still being written must not kill the test with SIGPIPE.
  ::signal(SIGPIPE, SIG_IGN);

  int toChild[2] = {-1, -1};
  int fromChild[2] = {-1, -1};
  int report[2] = {-1, -1};
  int outputFile = -1;
  const auto closeAll = [&] {
    for (int* fd : {&toChild[0], &toChild[1], &fromChild[0], &fromChild[1], &report[0], &report[1],
                    &outputFile}) {
      CloseFd(*fd);
    }
  };
  if (files.input != nullptr) {
    toChild[0] = ::open(files.input, O_RDONLY | O_CLOEXEC);
    if (toChild[0] < 0) {
      ThrowSystemError("cannot open the child's input " + std::string(files.input), errno);
    }
  } else if (::pipe2(toChild, O_CLOEXEC) != 0) {
    ThrowSystemError("cannot make the child's input pipe", errno);
  }
  if (::pipe2(fromChild, O_CLOEXEC) != 0 || ::pipe2(report, O_CLOEXEC) != 0) {
    const int error = errno;
    closeAll();
    ThrowSystemError("cannot make the child's pipes", error);
  }
  if (files.output != nullptr && (outputFile = ::open(files.output, O_WRONLY | O_CLOEXEC)) < 0) {
    const int error = errno;
    closeAll();
    ThrowSystemError("cannot open the child's output " + std::string(files.output), error);
  }

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(path.c_str()));
  for (const std::string& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);

  m_pid = ::fork();
  if (m_pid == 0) {
    // The test may run with fds 0 to 2 closed, so a pipe end can itself be one of them;
    // moving every end above 2 first keeps the dup2 calls from overwriting each other.
    const int reportEnd = ::fcntl(report[1], F_DUPFD_CLOEXEC, 3);
    const int input = ::fcntl(toChild[0], F_DUPFD_CLOEXEC, 3);
    const int pipeEnd = ::fcntl(fromChild[1], F_DUPFD_CLOEXEC, 3);
    const int output = outputFile < 0 ? pipeEnd : ::fcntl(outputFile, F_DUPFD_CLOEXEC, 3);
    if (reportEnd >= 0 && input >= 0 && pipeEnd >= 0 && output >= 0 && ::dup2(input, 0) >= 0 &&
        ::dup2(output, 1) >= 0 && (outputFile < 0 || ::dup2(pipeEnd, 2) >= 0)) {
      ::signal(SIGPIPE, files.ignoreSigpipe ? SIG_IGN : SIG_DFL);
      ::execv(path.c_str(), argv.data());
    }
    const int error = errno;
    (void)!::write(reportEnd, &error, sizeof error);
    ::_exit(127);
  }
  const int forkError = errno;
  CloseFd(toChild[0]);
  CloseFd(fromChild[1]);
  CloseFd(report[1]);
  CloseFd(outputFile);
  m_input = toChild[1];
  m_output = fromChild[0];
  const int startError = m_pid < 0 ? forkError : ReadStartError(report[0]);
  CloseFd(report[0]);
  if (startError != 0) {
    CloseFd(m_input);
    CloseFd(m_output);
    if (m_pid > 0) {
      ::waitpid(m_pid, nullptr, 0);
    }
    m_pid = -1;
    ThrowSystemError("cannot start " + path, startError);
  }
  if (m_input >= 0) {
    ::fcntl(m_input, F_SETFL, ::fcntl(m_input, F_GETFL) | O_NONBLOCK);
  }
  ::fcntl(m_output, F_SETFL, ::fcntl(m_output, F_GETFL) | O_NONBLOCK);
}

ChildProcess::~ChildProcess() {
  CloseFd(m_input);
  CloseFd(m_output);
  if (m_pid > 0) {
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
  }
}

void ChildProcess::Send(std::string_view text) {
  const Clock::time_point deadline = Clock::now() + CHILD_DEADLINE;
  while (!text.empty() && m_input >= 0 && Clock::now() < deadline) {
    pollfd fds[2] = {{m_input, POLLOUT, 0}, {m_output, POLLIN, 0}};
    // A pipe whose writers are gone is reported ready every time, so polling it after its end
    // would turn this loop into a busy one.
    const nfds_t count = m_outputEnded ? 1 : 2;
    if (::poll(fds, count, MillisecondsUntil(deadline)) < 0 && errno != EINTR) {
      return;
    }
    // Error and hang-up also lead to a write, whose failure is what ends the loop.
    if (fds[0].revents & (POLLOUT | POLLERR | POLLHUP)) {
      const ssize_t written = ::write(m_input, text.data(), text.size());
      if (written > 0) {
        text.remove_prefix(static_cast<std::size_t>(written));
      } else if (written < 0 && errno != EAGAIN && errno != EINTR) {
        return;  // EPIPE: the child no longer reads its input
      }
    }
    // A deadline of now lets Collect take what is there without delaying the next write.
    if (count == 2 && fds[1].revents != 0) {
      Collect(Clock::now());
    }
  }
}

void ChildProcess::CloseInput() {
  CloseFd(m_input);
}

void ChildProcess::CloseOutput() {
  CloseFd(m_output);
  m_outputEnded = true;
}

// Does one read of at most 64 KiB, so callers loop. A timeout or an interrupted poll leaves
// m_outputEnded unset, and they may try again.
void ChildProcess::Collect(Clock::time_point deadline) {
  if (m_outputEnded) {
    return;
  }
  pollfd fds = {m_output, POLLIN, 0};
  if (::poll(&fds, 1, MillisecondsUntil(deadline)) <= 0) {
    return;
  }
  char buffer[65536];
  ssize_t got = 0;
  do {
    got = ::read(m_output, buffer, sizeof buffer);
  } while (got < 0 && errno == EINTR);
  // Zero bytes means that every writer has closed the pipe; errors other than EAGAIN count as the
  // end too, so that the callers' loops stop.
  if (got > 0) {
    m_received.append(buffer, static_cast<std::size_t>(got));
  } else if (got == 0 || errno != EAGAIN) {
    m_outputEnded = true;
  }
}

// Checks every 5 ms without blocking. The first check comes before the deadline test, so a timeout
// of 0 still reports a child that has already ended and kills one that has not.
ChildExit ChildProcess::Wait(std::chrono::milliseconds timeout) {
  ChildExit result;
  if (m_pid <= 0) {
    return result;
  }
  const Clock::time_point deadline = Clock::now() + timeout;
  int status = 0;
  pid_t reaped = 0;
  while ((reaped = ::waitpid(m_pid, &status, WNOHANG)) == 0 && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (reaped == 0) {
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, &status, 0);
    result.timedOut = true;
  } else if (reaped > 0 && WIFEXITED(status)) {
    result.exited = true;
    result.status = WEXITSTATUS(status);
  } else if (reaped > 0 && WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
  }
  // Once reaped, the process number may be reused, so it is forgotten: the destructor then kills
  // nothing, and another Wait returns a default result.
  m_pid = -1;
  return result;
}
