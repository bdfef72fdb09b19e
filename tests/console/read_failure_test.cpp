// An input that cannot be read is not an input that has ended: the program must say why on
// stderr and end with status 1, not end quietly with status 0 as after "q". A directory opens
// as stdin on both systems, and every read of it fails (EISDIR on POSIX).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/console/child_process.h"
#include "tests/console/console_programs.h"

namespace {

using ReadFailureTest = ConsoleProgramTest;

// The folder that holds the program: a directory that exists wherever the tests run.
std::string ProgramFolder(const ConsoleProgram& program) {
  const std::string path = program.path;
  return path.substr(0, path.find_last_of("/\\") + 1);
}

TEST_P(ReadFailureTest, UnreadableInputEndsTheRunWithAMessageAndStatus1) {
  const ConsoleProgram& program = GetParam();
  const std::string folder = ProgramFolder(program);
  {
    SCOPED_TRACE("stderr");
    ChildProcess child(program.path, {}, {.input = folder.c_str(), .output = NULL_DEVICE});
    const std::string message = child.ReceiveAll();
    const std::string prefix = std::string(program.name) + ": cannot read the input: ";
    EXPECT_EQ(message.rfind(prefix, 0), 0U) << message;
#ifndef _WIN32
    EXPECT_EQ(message, prefix + "Is a directory\n");
#endif
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    const ChildExit exit = child.Wait();
    EXPECT_FALSE(exit.timedOut);
    EXPECT_TRUE(exit.exited);
    EXPECT_EQ(exit.status, 1);
  }
  {
    SCOPED_TRACE("stdout");
    // Generation 0 is shown before the first read, and its line is ended before the message,
    // which on a terminal would otherwise follow "#0" on the same line; nothing else follows.
    ChildProcess child(program.path, {}, {.input = folder.c_str()});
    std::string output = child.ReceiveAll();
    ASSERT_FALSE(output.empty());
    EXPECT_EQ(output.back(), '\n') << output;
    output.pop_back();
    std::vector<std::string> generations;
    std::string error;
    EXPECT_TRUE(SplitGenerations(program.topology, output, generations, error)) << error;
    EXPECT_EQ(generations.size(), 1U);
    EXPECT_EQ(child.Wait().status, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(AllPrograms, ReadFailureTest, testing::ValuesIn(ConsolePrograms()),
                         ProgramName);

}  // namespace
