// The two options every program answers before its automaton starts, --help and --version,
// and what a mistyped option does: a usage text on stderr and status 2, with no generation
// printed. Words without a leading "-" are still ignored (see the protocol tests).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/console/child_process.h"
#include "tests/console/console_programs.h"

namespace {

using OptionsTest = ConsoleProgramTest;

std::string Join(const std::vector<std::string>& arguments) {
  std::string joined;
  for (const std::string& argument : arguments) {
    joined += (joined.empty() ? "" : " ") + argument;
  }
  return joined;
}

// What the program writes to stderr, with its stdout thrown away, and how it ends.
RunResult RunForErrors(const ConsoleProgram& program, const std::vector<std::string>& arguments) {
  ChildProcess child(program.path, arguments, {.output = NULL_DEVICE});
  child.CloseInput();
  RunResult result;
  result.output = child.ReceiveAll();
  result.exit = child.Wait();
  return result;
}

TEST_P(OptionsTest, HelpAndVersionAnswerAndEndWithoutRunning) {
  const ConsoleProgram& program = GetParam();
  const std::string name = program.name;
  const std::string version = name + " " + MOTTLE_VERSION + "\n";
  struct Case {
    std::vector<std::string> arguments;
    bool help;  // else the version line
  };
  const Case cases[] = {
      {{"--help"}, true},
      {{"--version"}, false},
      {{"word", "--version"}, false},
      {{"--help", "--version"}, true},  // the first option decides
      {{"--version", "--no-such-option"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Join(c.arguments));
    // Input that would show generations if the automaton ran.
    const RunResult run = RunProgram(program.path, "aaa", c.arguments);
    EXPECT_TRUE(run.exit.exited);
    EXPECT_EQ(run.exit.status, 0);
    if (c.help) {
      EXPECT_EQ(run.output.rfind("Usage: " + name + " [--help | --version]\n", 0), 0U)
          << run.output;
      EXPECT_NE(run.output.find("one generation per character read, q ends"), std::string::npos)
          << run.output;
      EXPECT_NE(run.output.find("--version"), std::string::npos) << run.output;
      EXPECT_EQ(run.output.find("#0"), std::string::npos) << "the automaton ran";
    } else {
      EXPECT_EQ(run.output, version);
    }
    const RunResult errors = RunForErrors(program, c.arguments);
    EXPECT_EQ(errors.output, "");
  }
}

TEST_P(OptionsTest, UnknownOptionPrintsTheUsageOnStderrAndEndsWithStatus2) {
  const ConsoleProgram& program = GetParam();
  const RunResult help = RunProgram(program.path, "", {"--help"});
  ASSERT_EQ(help.exit.status, 0);
  // Words before a bad option do not hide it, and an option after it is not looked at.
  const std::vector<std::string> cases[] = {
      {"--no-such-option"}, {"-h"},         {"-q"},           {"--help=1"},
      {"--HELP"},           {"word", "-1"}, {"-x", "--help"},
  };
  for (const std::vector<std::string>& arguments : cases) {
    SCOPED_TRACE(Join(arguments));
    const std::string bad = *std::find_if(arguments.begin(), arguments.end(),
                                          [](const std::string& a) { return a[0] == '-'; });
    const RunResult run = RunProgram(program.path, "aaa", arguments);
    EXPECT_TRUE(run.exit.exited);
    EXPECT_EQ(run.exit.status, 2);
    EXPECT_EQ(run.output, "") << "nothing on stdout, no generation";
    const RunResult errors = RunForErrors(program, arguments);
    EXPECT_EQ(errors.exit.status, 2);
    EXPECT_EQ(errors.output,
              std::string(program.name) + ": unknown option " + bad + "\n" + help.output);
  }
}

INSTANTIATE_TEST_SUITE_P(AllPrograms, OptionsTest, testing::ValuesIn(ConsolePrograms()),
                         ProgramName);

}  // namespace
