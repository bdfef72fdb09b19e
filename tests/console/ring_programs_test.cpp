// The four ring programs: exact start text, the cells of the first generations, the moment
// each pattern reaches the joined ends, and ring-or-xor's cycle. Their live-cell counts are in
// the table of all seven programs (live_cell_counts_test.cpp).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/console/child_process.h"
#include "tests/console/console_programs.h"

namespace {

// Checks the ring programs against fixed seeds, cell sets and generation numbers. Most tests get
// their generations from RunGenerations and assert the count before indexing, since a failed run
// can return fewer. LiveCells turns a ring into the set of its live cell numbers, which keeps
// expected patterns short; it needs all 61 digits, as SplitGenerations guarantees.
std::set<int> LiveCells(const std::string& ring) {
  std::set<int> cells;
  for (int k = 0; k < RING_SIZE; ++k) {
    if (ring[static_cast<std::size_t>(k)] == '1') {
      cells.insert(k);
    }
  }
  return cells;
}

TEST(RingPrograms, GenerationZeroIsTheSeedOnAnEmptyRing) {
  const std::string middle = std::string(30, '0') + "1" + std::string(30, '0');
  // ring-or starts with two live cells, 30 and 37; the others start with cell 30 alone, the middle
  // of 0 to 60.
  const std::pair<const char*, std::string> cases[] = {
      {"ring-or", std::string(30, '0') + "1" + std::string(6, '0') + "1" + std::string(23, '0')},
      {"ring-xor3", middle},
      {"ring-xor2", middle},
      {"ring-or-xor", middle},
  };
  for (const auto& [name, expected] : cases) {
    // With "q" as the whole input only generation 0 is printed, so the raw output can be compared
    // without splitting.
    const RunResult run = RunProgram(FindProgram(name).path, "q");
    EXPECT_EQ(run.output, expected) << name;
    EXPECT_TRUE(run.exit.exited && run.exit.status == 0) << name;
  }
}

TEST(RingPrograms, EarlyGenerationsSetTheExpectedCells) {
  struct Case {
    const char* name;
    int generation;
    std::set<int> cells;
  };
  const Case cases[] = {
      {"ring-or", 1, {29, 30, 31, 36, 37, 38}},
      {"ring-xor3", 1, {29, 30, 31}},
      {"ring-xor3", 2, {28, 30, 32}},
      {"ring-xor2", 1, {29, 31}},
      {"ring-xor2", 2, {28, 32}},
      {"ring-or-xor", 1, {29, 30, 31}},
      {"ring-or-xor", 2, {28, 30, 31, 32}},  // not mirror-symmetric: 29 is clear, 31 set
  };
  for (const Case& c : cases) {
    const std::vector<std::string> generations = RunGenerations(FindProgram(c.name), c.generation);
    // Calling back() on an empty vector would be undefined, so the count must stop the test first.
    ASSERT_EQ(generations.size(), static_cast<std::size_t>(c.generation) + 1) << c.name;
    EXPECT_EQ(LiveCells(generations.back()), c.cells) << c.name << " generation " << c.generation;
  }
}

TEST(RingPrograms, PatternsReachTheJoinedEndsOnTime) {
  struct Case {
    const char* name;
    int firstAtCell0;
    int firstAtCell60;
  };
  // The edges move one cell per generation: from 30 they reach 0 and 60 at generation 30, while
  // ring-or's seed at 37 reaches 60 at 23 and 0 at 24.
  const Case cases[] = {
      {"ring-or", 24, 23},  // cell 0 is reached from cell 60 across the join
      {"ring-xor3", 30, 30},
      {"ring-xor2", 30, 30},
      {"ring-or-xor", 30, 30},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> generations = RunGenerations(FindProgram(c.name), 31);
    ASSERT_EQ(generations.size(), 32U) << c.name;
    const auto firstSet = [&](std::size_t cell) {
      for (std::size_t g = 0; g < generations.size(); ++g) {
        if (generations[g][cell] == '1') {
          return static_cast<int>(g);
        }
      }
      // No generation has the number -1, so a cell that is never set fails the comparison.
      return -1;
    };
    EXPECT_EQ(firstSet(0), c.firstAtCell0) << c.name;
    EXPECT_EQ(firstSet(60), c.firstAtCell60) << c.name;
  }
}

TEST(RingPrograms, OrFillsTheWholeRingFromGenerationTwentySevenOn) {
  const std::vector<std::string> generations = RunGenerations(FindProgram("ring-or"), 80);
  ASSERT_EQ(generations.size(), 81U);
  // At generation 26 the left edge is at cell 4 and the right edge, past the join, at cell 2, so
  // cell 3 is still clear; one step later both reach it.
  EXPECT_NE(generations[26], std::string(RING_SIZE, '1'));
  for (int g = 27; g <= 80; ++g) {
    EXPECT_EQ(generations[g], std::string(RING_SIZE, '1')) << "generation " << g;
  }
}

TEST(RingPrograms, OrXorEntersACycleOfSixtyOneGenerations) {
  const std::vector<std::string> generations = RunGenerations(FindProgram("ring-or-xor"), 91);
  ASSERT_EQ(generations.size(), 92U);
  // The end iterator leaves out generation 91, the first repeat. A set drops duplicates, so 91
  // entries prove that 0 to 90 all differ.
  const std::set<std::string> distinct(generations.begin(), generations.begin() + 91);
  EXPECT_EQ(distinct.size(), 91U) << "generations 0 to 90 must all differ";
  // The cycle's length is 91 - 30 = 61, after a lead-in of generations 0 to 29.
  EXPECT_EQ(generations[91], generations[30]);
}

}  // namespace
