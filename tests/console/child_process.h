// Runs a console program as a child process with stdin and stdout on pipes, so a test sees the
// exact bytes it writes and the status it ends with. Every wait has a deadline and a child
// still running when its ChildProcess goes away is killed, so a faulty program cannot hang a test.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::chrono::milliseconds CHILD_DEADLINE{10000};
// More output than any test asks for: a program that never stops printing is cut off here
// instead of filling the test's memory until the deadline.
inline constexpr std::size_t CHILD_OUTPUT_LIMIT = 1 << 20;

struct ChildExit {
  bool exited = false;    // false: killed by a signal, or still running at the deadline
  int status = -1;        // exit status when exited
  int signal = 0;         // the signal that ended the child by itself, when one did
  bool timedOut = false;  // still running at the deadline, and killed there
};

// Where output can go unseen, as a ChildFiles output.
#ifdef _WIN32
inline constexpr const char* NULL_DEVICE = "NUL";
#else
inline constexpr const char* NULL_DEVICE = "/dev/null";
#endif

// Files that take the place of the pipes. With output set, the pipe that Receive reads carries
// the child's stderr instead of its stdout, so a test can read the message of a failed write.
// The input may be a directory, which opens but cannot be read.
struct ChildFiles {
  const char* input = nullptr;   // read as stdin; Send then has nothing to write to
  const char* output = nullptr;  // written as stdout
  bool ignoreSigpipe = false;    // keep SIGPIPE ignored in the child, as some launchers do (POSIX)
};

class ChildProcess {
 public:
  explicit ChildProcess(const std::string& path, const std::vector<std::string>& arguments = {},
                        const ChildFiles& files = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Writes all of text to the child's stdin, collecting its output meanwhile so that a child
  // blocked on a full stdout pipe cannot deadlock the write. Stops early if the child has
  // closed its stdin.
  void Send(std::string_view text);
  void CloseInput();
  // Closes the parent's end of the output pipe, as a reader that goes away does.
  void CloseOutput();

  // Takes count bytes of output, or fewer if stdout ends or the timeout passes first.
  std::string Receive(std::size_t count, std::chrono::milliseconds timeout = CHILD_DEADLINE);
  // Takes all output up to the end of the child's stdout, or up to CHILD_OUTPUT_LIMIT bytes.
  std::string ReceiveAll(std::chrono::milliseconds timeout = CHILD_DEADLINE);

  // Reaps the child, killing it if it has not ended by the timeout.
  ChildExit Wait(std::chrono::milliseconds timeout = CHILD_DEADLINE);

 private:
  // Moves whatever output is available into m_received, waiting at most until deadline.
  void Collect(std::chrono::steady_clock::time_point deadline);

  pid_t m_pid = -1;
  int m_input = -1;
  int m_output = -1;
  // Windows: the pipe ends' and the child's handles, in place of the above.
  std::intptr_t m_inputPipe = 0;
  std::intptr_t m_outputPipe = 0;
  std::intptr_t m_process = 0;
  bool m_outputEnded = false;
  std::string m_received;
  // Windows: output read but not yet handed on, while its line ends are turned back into LF.
  std::string m_textLine;
};

struct RunResult {
  std::string output;
  ChildExit exit;
};

// Feeds input, closes stdin, and returns everything the program printed and how it ended.
RunResult RunProgram(const std::string& path, std::string_view input,
                     const std::vector<std::string>& arguments = {});
