// The harness itself: a program that cannot be started is an error that says which program and
// the system's reason, never a child that seems to have run and ended with some status.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tests/console/child_process.h"
#include "tests/console/console_programs.h"

namespace {

TEST(ChildProcessHarness, AProgramThatCannotStartIsReportedWithTheSystemsReason) {
  // Beside a real program, so that only the program's own name is missing.
  const std::string folder = FindProgram("ring-or").path;
  const std::string missing = folder.substr(0, folder.find_last_of("/\\") + 1) + "no-such-program";
#ifdef _WIN32
  const std::string reason = "error 2: ";  // ERROR_FILE_NOT_FOUND, then the system's text
#else
  const std::string reason = "No such file or directory";
#endif
  try {
    ChildProcess child(missing);
    ADD_FAILURE() << "a missing program started";
  } catch (const std::runtime_error& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find(missing), std::string::npos) << message;
    EXPECT_NE(message.find(reason), std::string::npos) << message;
  }
}

}  // namespace
