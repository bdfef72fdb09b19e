// On a terminal the first generation, with the torus programs' "#0" that ends without a newline,
// must be on screen before any key is pressed. The child runs on a pseudo-terminal; every read
// has a deadline and the child is killed at the end, so a program that never flushes fails
// instead of hanging.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "tests/console/console_programs.h"

namespace {

using Clock = std::chrono::steady_clock;

class TerminalChild {
 public:
  explicit TerminalChild(const char* path) {
    m_pid = ::forkpty(&m_master, nullptr, nullptr, nullptr);
    if (m_pid == 0) {
      ::execl(path, path, static_cast<char*>(nullptr));
      // On the terminal, where the test reads it in place of the first generation.
      std::fprintf(stderr, "cannot start %s: %s\n", path, std::strerror(errno));
      ::_exit(127);
    }
    m_startError = m_pid < 0 ? errno : 0;
  }

  ~TerminalChild() {
    if (m_pid > 0 && !m_reaped) {
      ::kill(m_pid, SIGKILL);
      ::waitpid(m_pid, nullptr, 0);
    }
    if (m_master >= 0) {
      ::close(m_master);
    }
  }

  bool Started() const { return m_pid > 0; }
  // Why forkpty failed, in the system's words.
  std::string StartError() const { return std::strerror(m_startError); }

  // Reads what the terminal shows until it ends with tail or the deadline passes.
  std::string ReadUntilEndsWith(const std::string& tail, std::chrono::seconds timeout) {
    const Clock::time_point deadline = Clock::now() + timeout;
    std::string shown;
    while (!shown.ends_with(tail)) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) {
        break;
      }
      pollfd fds = {m_master, POLLIN, 0};
      if (::poll(&fds, 1, static_cast<int>(left.count())) <= 0) {
        continue;
      }
      char buffer[4096];
      const ssize_t got = ::read(m_master, buffer, sizeof buffer);
      if (got <= 0) {
        break;  // EIO: the child has gone and closed the terminal
      }
      shown.append(buffer, static_cast<std::size_t>(got));
    }
    return shown;
  }

  void Type(const std::string& keys) { (void)!::write(m_master, keys.data(), keys.size()); }

  // The exit status, or -1 if the child does not end normally within the timeout.
  int Wait(std::chrono::seconds timeout) {
    const Clock::time_point deadline = Clock::now() + timeout;
    int status = 0;
    pid_t reaped = 0;
    while ((reaped = ::waitpid(m_pid, &status, WNOHANG)) == 0 && Clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (reaped != m_pid) {
      return -1;
    }
    m_reaped = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t m_pid = -1;
  int m_master = -1;
  bool m_reaped = false;
  int m_startError = 0;
};

TEST(Terminal, GenerationZeroIsShownBeforeAnyKeyIsPressed) {
  struct Case {
    const char* name;
    std::string firstScreen;  // as the terminal shows it: line ends become "\r\n"
  };
  std::string torus;
  for (int r = 0; r < TORUS_SIZE; ++r) {
    torus += (r == 11 ? "00000000000100000000000" : std::string(TORUS_SIZE, '0')) + "\r\n";
  }
  const Case cases[] = {
      {"torus-xor5-dot", torus + "#0"},
      {"ring-xor2", std::string(30, '0') + "1" + std::string(30, '0')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalChild child(FindProgram(c.name).path);
    ASSERT_TRUE(child.Started()) << "forkpty failed: " << child.StartError();
    EXPECT_EQ(child.ReadUntilEndsWith(c.firstScreen, std::chrono::seconds(5)), c.firstScreen);

    // The terminal hands the line over only at Enter, and "q" then ends the program.
    child.Type("q\n");
    EXPECT_EQ(child.Wait(std::chrono::seconds(5)), 0);
  }
}

}  // namespace
