// The input protocol that all seven programs share: one generation per character read, "q"
// or end of input ends with status 0, output is flushed before each read, arguments other than
// options are ignored.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/console/child_process.h"
#include "tests/console/console_programs.h"

namespace {

using ProtocolTest = ConsoleProgramTest;

// The checks are functions of the program, so that they can also be run on programs whose output
// is wrong and be seen to fail cleanly.
void CheckEachCharacterUpToQuitShowsOneGeneration(const ConsoleProgram& program) {
  struct Case {
    std::string input;
    std::size_t generationsShown;
  };
  const Case cases[] = {
      {"q", 1},
      {"", 1},   // end of input at once acts as "q"
      {"Q", 2},  // only the lower-case letter quits
      {"Qq", 2},
      {"aq\n", 2},  // nothing after "q" is read
      {"a\n", 3},   // the line end counts as a character
      {"qa", 1},
      {std::string("\xff\0\r", 3), 4},  // a 0xFF byte must not be mistaken for end of input
      {"\n\n\n\n\n", 6},
  };
  const std::vector<std::string> longest = RunGenerations(program, 5);
  ASSERT_EQ(longest.size(), 6U) << program.name;
  for (const Case& c : cases) {
    SCOPED_TRACE("input \"" + c.input + "\"");
    const RunResult run = RunProgram(program.path, c.input);
    EXPECT_TRUE(run.exit.exited);
    EXPECT_EQ(run.exit.status, 0);
    std::vector<std::string> generations;
    std::string error;
    ASSERT_TRUE(SplitGenerations(program.topology, run.output, generations, error)) << error;
    ASSERT_EQ(generations.size(), c.generationsShown);
    for (std::size_t g = 0; g < generations.size(); ++g) {
      EXPECT_EQ(generations[g], longest[g]) << "generation " << g;
    }
  }
}

void CheckGenerationIsVisibleBeforeTheNextCharacter(const ConsoleProgram& program) {
  const std::vector<std::string> expected = RunGenerations(program, 4);
  ASSERT_EQ(expected.size(), 5U) << program.name;
  ChildProcess child(program.path);

  std::string shown = child.Receive(GenerationTextSize(program.topology, 0));
  EXPECT_EQ(shown.substr(0, expected[0].size()), expected[0]);
  child.Send("x");
  shown = child.Receive(GenerationTextSize(program.topology, 1));
  EXPECT_EQ(shown.substr(0, expected[1].size()), expected[1]);

  // Two characters in one line: exactly two generations, then the program waits again.
  child.Send("a\n");
  shown = child.Receive(GenerationTextSize(program.topology, 2) +
                        GenerationTextSize(program.topology, 3));
  EXPECT_EQ(shown.size(),
            GenerationTextSize(program.topology, 2) + GenerationTextSize(program.topology, 3));
  EXPECT_EQ(child.Receive(1, std::chrono::milliseconds(200)), "");

  child.Send("q");
  EXPECT_EQ(child.ReceiveAll(), "");
  const ChildExit exit = child.Wait();
  EXPECT_TRUE(exit.exited);
  EXPECT_EQ(exit.status, 0);
}

// Only --help, --version and other words that start with "-" are options (see the options
// tests): any other word, a lone "-" and everything after "--" are ignored.
void CheckWordsAreIgnored(const ConsoleProgram& program) {
  const RunResult plain = RunProgram(program.path, "ab");
  const RunResult withArguments =
      RunProgram(program.path, "ab", {"q", "100", "-", "--", "--help", "-1"});
  ASSERT_TRUE(plain.exit.exited && withArguments.exit.exited);
  ASSERT_EQ(withArguments.exit.status, 0);
  EXPECT_EQ(withArguments.output, plain.output);
}

TEST_P(ProtocolTest, EachCharacterUpToQuitShowsOneGeneration) {
  CheckEachCharacterUpToQuitShowsOneGeneration(GetParam());
}

TEST_P(ProtocolTest, GenerationIsVisibleBeforeTheNextCharacterOverAPipe) {
  CheckGenerationIsVisibleBeforeTheNextCharacter(GetParam());
}

TEST_P(ProtocolTest, WordsThatAreNotOptionsAreIgnored) {
  CheckWordsAreIgnored(GetParam());
}

INSTANTIATE_TEST_SUITE_P(AllPrograms, ProtocolTest, testing::ValuesIn(ConsolePrograms()),
                         ProgramName);

// A program whose output is wrong or short must make the checks fail with a message that says
// what is wrong, never make them read past the generations that were printed.
TEST(ProtocolChecks, FailCleanlyOnWrongOrShortOutput) {
  const ConsoleProgram faulty[] = {
      {"ring-or read as a torus program", Topology::Torus, FindProgram("ring-or").path},
      {"torus-xor5-dot read as a ring program", Topology::Ring, FindProgram("torus-xor5-dot").path},
      {"a program that prints nothing", Topology::Ring, "/bin/true"},
  };
  void (*const checks[])(const ConsoleProgram&) = {
      CheckEachCharacterUpToQuitShowsOneGeneration,
      CheckGenerationIsVisibleBeforeTheNextCharacter,
  };
  for (const ConsoleProgram& program : faulty) {
    for (const auto check : checks) {
      SCOPED_TRACE(program.name);
      testing::TestPartResultArray failures;
      {
        testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        check(program);
      }
      bool fatal = false;
      bool named = false;
      for (int i = 0; i < failures.size(); ++i) {
        const testing::TestPartResult& failure = failures.GetTestPartResult(i);
        fatal = fatal || failure.fatally_failed();
        named = named || std::string(failure.message()).find(program.name) != std::string::npos;
      }
      EXPECT_TRUE(fatal) << "the check must stop at the first missing generation";
      EXPECT_TRUE(named) << "a failure must name the program";
    }
  }
}

}  // namespace
