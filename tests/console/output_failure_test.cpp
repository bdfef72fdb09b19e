// A program whose output fails must end at once with a non-zero status and say why on stderr,
// however much input is left: a program that went on reading would print into the dead output
// without end. A reader that closes the pipe ends the program just as promptly. Every wait has
// a deadline of seconds, so a program that spins fails these tests instead of hanging them.
#include <gtest/gtest.h>

#include <signal.h>

#include <string>
#include <string_view>

#include "tests/console/child_process.h"
#include "tests/console/console_programs.h"

namespace {

using OutputFailureTest = ConsoleProgramTest;

TEST_P(OutputFailureTest, FullDeviceEndsTheRunWithAMessage) {
  struct Case {
    const char* what;
    const char* inputFile;
    std::string_view input;
  };
  const Case cases[] = {
      {"endless input", "/dev/zero", ""},  // a NUL byte advances like any other character
      {"three characters", nullptr, "aaa"},
  };
  const ConsoleProgram& program = GetParam();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ChildProcess child(program.path, {}, {.input = c.inputFile, .output = "/dev/full"});
    child.Send(c.input);
    child.CloseInput();
    EXPECT_EQ(child.ReceiveAll(),
              std::string(program.name) + ": cannot write the output: No space left on device\n");
    const ChildExit exit = child.Wait();
    EXPECT_FALSE(exit.timedOut);
    EXPECT_TRUE(exit.exited);
    EXPECT_NE(exit.status, 0);
  }
}

TEST_P(OutputFailureTest, ClosedPipeEndsTheRun) {
  const ConsoleProgram& program = GetParam();
  for (const bool ignoreSigpipe : {false, true}) {
    SCOPED_TRACE(ignoreSigpipe ? "SIGPIPE ignored" : "SIGPIPE as by default");
    ChildProcess child(program.path, {}, {.input = "/dev/zero", .ignoreSigpipe = ignoreSigpipe});
    // Generation 0 first, so that the pipe is closed under a program already running.
    const std::size_t first = GenerationTextSize(program.topology, 0);
    EXPECT_EQ(child.Receive(first).size(), first);
    child.CloseOutput();
    const ChildExit exit = child.Wait();
    EXPECT_FALSE(exit.timedOut);
    if (ignoreSigpipe) {
      // The write then fails with EPIPE instead, and that must end the run as well.
      EXPECT_TRUE(exit.exited);
      EXPECT_NE(exit.status, 0);
    } else {
      EXPECT_EQ(exit.signal, SIGPIPE);
    }
  }
}

// The answer to --help or --version is all the program prints; one that is lost must fail the
// run like a lost generation, or a script would take the missing text for an empty one.
TEST_P(OutputFailureTest, LostAnswerToAnOptionFailsTheRun) {
  const ConsoleProgram& program = GetParam();
  for (const char* option : {"--help", "--version"}) {
    SCOPED_TRACE(option);
    ChildProcess child(program.path, {option}, {.output = "/dev/full"});
    child.CloseInput();
    EXPECT_EQ(child.ReceiveAll(),
              std::string(program.name) + ": cannot write the output: No space left on device\n");
    const ChildExit exit = child.Wait();
    EXPECT_TRUE(exit.exited);
    EXPECT_EQ(exit.status, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(AllPrograms, OutputFailureTest, testing::ValuesIn(ConsolePrograms()),
                         ProgramName);

}  // namespace
