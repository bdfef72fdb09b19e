// The three torus programs: exact start text, the shape of early generations, and patterns
// crossing the wrapped border. Their live-cell counts are in the table of all seven programs
// (live_cell_counts_test.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/console/child_process.h"
#include "tests/console/console_programs.h"

namespace {

// A full-width dead row, used both to build expected text and to compare with rows cut out of a
// generation.
const std::string EMPTY_ROW(TORUS_SIZE, '0');

// Generation text with every row empty except those given, then "#" and the number.
std::string TorusText(const std::map<int, std::string>& rows, int generation) {
  std::string text;
  for (int r = 0; r < TORUS_SIZE; ++r) {
    // A key outside 0 to TORUS_SIZE - 1 is not looked up, so a mistyped row number would leave
    // that row out of the expected text without an error.
    const auto row = rows.find(r);
    text += (row == rows.end() ? EMPTY_ROW : row->second) + "\n";
  }
  return text + "#" + std::to_string(generation);
}

std::set<std::pair<int, int>> LiveCells(const std::string& grid) {
  // The pairs are (row, column). Comparing whole sets also fails on extra live cells, not just on
  // absent ones.
  std::set<std::pair<int, int>> cells;
  for (int r = 0; r < TORUS_SIZE; ++r) {
    for (int c = 0; c < TORUS_SIZE; ++c) {
      if (TorusCell(grid, r, c) == '1') {
        cells.insert({r, c});
      }
    }
  }
  return cells;
}

TEST(TorusPrograms, GenerationZeroIsTheSeedOnAnEmptyGrid) {
  // Seven live cells in rows 9 to 13 and columns 10 to 12, centred on (11, 11).
  const std::map<int, std::string> star = {
      {9, "00000000000100000000000"},  {10, "00000000001010000000000"},
      {11, "00000000000100000000000"}, {12, "00000000001010000000000"},
      {13, "00000000000100000000000"},
  };
  const std::pair<const char*, std::string> cases[] = {
      {"torus-xor5-dot", TorusText({{11, "00000000000100000000000"}}, 0)},
      {"torus-xor9-star", TorusText(star, 0)},
      {"torus-xor5-star", TorusText(star, 0)},
  };
  for (const auto& [name, expected] : cases) {
    const RunResult run = RunProgram(FindProgram(name).path, "q");
    EXPECT_EQ(run.output, expected) << name;
    EXPECT_TRUE(run.exit.exited && run.exit.status == 0) << name;
  }
}

TEST(TorusPrograms, EarlyGenerationsHaveTheExpectedShape) {
  const std::vector<std::string> dot = RunGenerations(FindProgram("torus-xor5-dot"), 2);
  ASSERT_EQ(dot.size(), 3U);
  EXPECT_EQ(LiveCells(dot[1]),
            (std::set<std::pair<int, int>>{{10, 11}, {11, 10}, {11, 11}, {11, 12}, {12, 11}}));
  // Cells between the centre and the tips cancel: (10, 11) and its neighbour (11, 11) were both
  // live, an even count, so (10, 11) dies.
  EXPECT_EQ(LiveCells(dot[2]),
            (std::set<std::pair<int, int>>{{9, 11}, {11, 9}, {11, 11}, {11, 13}, {13, 11}}));

  // The five-high, three-wide seed grows one cell in each direction; a transposed seed
  // would reach columns 8 and 14 instead.
  const std::vector<std::string> star = RunGenerations(FindProgram("torus-xor5-star"), 1);
  ASSERT_EQ(star.size(), 2U);
  const std::set<std::pair<int, int>> cells = LiveCells(star[1]);
  EXPECT_EQ(cells.size(), 15U);
  EXPECT_TRUE(cells.count({8, 11}) && cells.count({14, 11}));
  for (const auto& [r, c] : cells) {
    EXPECT_TRUE(r >= 8 && r <= 14 && c >= 9 && c <= 13) << r << "," << c;
  }
  // The bounds above would also pass a narrower pattern, so columns 9 and 13 must each be shown to
  // be reached.
  EXPECT_TRUE(
      std::any_of(cells.begin(), cells.end(), [](const auto& cell) { return cell.second == 9; }));
  EXPECT_TRUE(
      std::any_of(cells.begin(), cells.end(), [](const auto& cell) { return cell.second == 13; }));
}

TEST(TorusPrograms, PatternReachesTheBorderAtGenerationElevenAndContinuesAcrossIt) {
  const std::vector<std::string> generations = RunGenerations(FindProgram("torus-xor5-dot"), 12);
  ASSERT_EQ(generations.size(), 13U);
  // Each row takes TORUS_SIZE + 1 characters because of its newline, so row 22 starts at 22 * 24 =
  // 528.
  const auto row = [](const std::string& grid, int r) {
    return grid.substr(static_cast<std::size_t>(r) * (TORUS_SIZE + 1), TORUS_SIZE);
  };
  // The dot starts at (11, 11) and spreads at most one cell a generation, so after ten it has got
  // no further than row 1 or 21.
  for (int g = 0; g <= 10; ++g) {
    EXPECT_EQ(row(generations[g], 0), EMPTY_ROW) << "generation " << g;
    EXPECT_EQ(row(generations[g], 22), EMPTY_ROW) << "generation " << g;
    EXPECT_EQ(TorusCell(generations[g], 11, 0), '0') << "generation " << g;
    EXPECT_EQ(TorusCell(generations[g], 11, 22), '0') << "generation " << g;
  }
  const std::string single = "00000000000100000000000";
  EXPECT_EQ(row(generations[11], 0), single);
  EXPECT_EQ(row(generations[11], 22), single);
  EXPECT_EQ(TorusCell(generations[11], 11, 0), '1');
  EXPECT_EQ(TorusCell(generations[11], 11, 22), '1');
  // At generation 12 cell (0, 11) stays set only because its neighbour above is (22, 11):
  // a grid that treated the outside as empty would clear rows 0 and 22 and columns 0 and 22.
  EXPECT_EQ(row(generations[12], 0), single);
  // For (0, 11), the live cells at generation 11 are itself, (22, 11) above and (1, 11) below.
  // Three is odd, so it stays set; without the wrap two would clear it.
  EXPECT_EQ(row(generations[12], 22), single);
  EXPECT_EQ(TorusCell(generations[12], 11, 0), '1');
  EXPECT_EQ(TorusCell(generations[12], 11, 22), '1');
}

}  // namespace
