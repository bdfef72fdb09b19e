// The live-cell counts of the first generations, in one table over all seven programs: eight
// generations of each torus, ten of each ring. Every program must have its row, so a program
// added to the table of variants cannot go unchecked.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/console/console_programs.h"

namespace {

using LiveCellCountsTest = ConsoleProgramTest;

TEST_P(LiveCellCountsTest, OfTheFirstGenerationsAreTheRulesOwn) {
  // The counts of generations 1, 2, ... of each program.
  const std::pair<std::string_view, std::vector<int>> table[] = {
      {"torus-xor5-dot", {5, 5, 17, 5, 25, 17, 61, 5}},
      {"torus-xor9-star", {23, 13, 49, 51, 91, 51, 123, 63}},
      {"torus-xor5-star", {15, 21, 37, 31, 63, 55, 87, 35}},
      {"ring-or", {6, 10, 14, 16, 18, 20, 22, 24, 26, 28}},
      {"ring-xor3", {3, 3, 5, 3, 9, 5, 11, 3, 9, 9}},
      {"ring-xor2", {2, 2, 4, 2, 4, 4, 8, 2, 4, 4}},
      {"ring-or-xor", {3, 4, 6, 7, 9, 10, 12, 13, 15, 16}},
  };
  const ConsoleProgram& program = GetParam();
  const auto row = std::find_if(std::begin(table), std::end(table),
                                [&](const auto& r) { return r.first == program.name; });
  ASSERT_NE(row, std::end(table)) << "no counts for " << program.name;
  const std::vector<int>& counts = row->second;
  const int last = static_cast<int>(counts.size());
  const std::vector<std::string> generations = RunGenerations(program, last);
  ASSERT_EQ(generations.size(), counts.size() + 1);
  for (int g = 1; g <= last; ++g) {
    EXPECT_EQ(CountLiveCells(generations[g]), counts[g - 1]) << "generation " << g;
  }
}

INSTANTIATE_TEST_SUITE_P(AllPrograms, LiveCellCountsTest, testing::ValuesIn(ConsolePrograms()),
                         ProgramName);

}  // namespace
