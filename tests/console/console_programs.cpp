// Program table filled from the paths that the build passes in, and the output parser.
#include "tests/console/console_programs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "tests/console/child_process.h"

// Gives the tests one shared table of programs, and turns a program's raw output into generations
// they can compare. RunGenerations runs a program and passes its output to SplitGenerations, which
// peels one generation after another off the front. The torus numbers are checked and dropped
// there, so the cell helpers see bare grid text. The table is a function-local static, so
// references into it stay valid while the tests run.
const std::vector<ConsoleProgram>& ConsolePrograms() {
  static const std::vector<ConsoleProgram> programs = {
      {"torus-xor5-dot", Topology::Torus, MOTTLE_PATH_TORUS_XOR5_DOT},
      {"torus-xor9-star", Topology::Torus, MOTTLE_PATH_TORUS_XOR9_STAR},
      {"torus-xor5-star", Topology::Torus, MOTTLE_PATH_TORUS_XOR5_STAR},
      {"ring-or", Topology::Ring, MOTTLE_PATH_RING_OR},
      {"ring-xor3", Topology::Ring, MOTTLE_PATH_RING_XOR3},
      {"ring-xor2", Topology::Ring, MOTTLE_PATH_RING_XOR2},
      {"ring-or-xor", Topology::Ring, MOTTLE_PATH_RING_OR_XOR},
  };
  return programs;
}

// An unknown name throws with that name as the message, so the returned reference always points
// into the table.
const ConsoleProgram& FindProgram(std::string_view name) {
  for (const ConsoleProgram& program : ConsolePrograms()) {
    if (name == program.name) {
      return program;
    }
  }
  throw std::invalid_argument(std::string(name));
}

std::string ProgramName(const testing::TestParamInfo<ConsoleProgram>& info) {
  std::string name = info.param.name;
  // GoogleTest accepts only letters, digits and underscores in parameterized test names.
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
}

namespace {

// Checks only the layout, so empty or cut-off text also passes and the caller must check the
// length first. With rows of 24 characters, indexes 23, 47 and so on must hold the line end.
bool IsGrid(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool lineEnd = i % (TORUS_SIZE + 1) == TORUS_SIZE;
    if (lineEnd ? text[i] != '\n' : text[i] != '0' && text[i] != '1') {
      return false;
    }
  }
  return true;
}

}  // namespace

bool SplitGenerations(Topology topology, std::string_view output,
                      std::vector<std::string>& generations, std::string& error) {
  // Empty output succeeds with no generations; after a failure the vector keeps those split before
  // it.
  generations.clear();
  while (!output.empty()) {
    const std::size_t index = generations.size();
    if (topology == Topology::Ring) {
      const std::string_view digits = output.substr(0, RING_SIZE);
      if (digits.size() < RING_SIZE || digits.find_first_not_of("01") != std::string_view::npos) {
        error = "generation " + std::to_string(index) + " is not 61 digits: " + std::string(digits);
        return false;
      }
      generations.emplace_back(digits);
      output.remove_prefix(RING_SIZE);
      continue;
    }
    std::string number = "#";
    number += std::to_string(index);
    const std::string_view grid = output.substr(0, TORUS_GRID_TEXT);
    // The size test comes first because it also keeps the substr below from starting past the end,
    // which would throw.
    if (grid.size() < TORUS_GRID_TEXT || !IsGrid(grid)) {
      error = "generation " + std::to_string(index) + " is not 23 rows of 23 digits";
      return false;
    }
    if (output.substr(TORUS_GRID_TEXT, number.size()) != number) {
      error = "generation " + std::to_string(index) + " is not followed by " + number;
      return false;
    }
    generations.emplace_back(grid);
    output.remove_prefix(TORUS_GRID_TEXT + number.size());
  }
  return true;
}

char TorusCell(const std::string& grid, int row, int column) {
  // The line end makes each row 24 characters long, so row 11, column 11 is index 275.
  return grid.at(static_cast<std::size_t>(row * (TORUS_SIZE + 1) + column));
}

int CountLiveCells(const std::string& generation) {
  return static_cast<int>(std::count(generation.begin(), generation.end(), '1'));
}

std::size_t GenerationTextSize(Topology topology, int generation) {
  if (topology == Topology::Ring) {
    return RING_SIZE;
  }
  // The number grows with the generation: 552 + 2 bytes for "#0", 552 + 3 for "#10".
  return TORUS_GRID_TEXT + 1 + std::to_string(generation).size();
}

std::vector<std::string> RunGenerations(const ConsoleProgram& program, int lastGeneration) {
  const RunResult run =
      RunProgram(program.path, std::string(static_cast<std::size_t>(lastGeneration), '\n'));
  EXPECT_TRUE(run.exit.exited) << program.name;
  EXPECT_EQ(run.exit.status, 0) << program.name;
  std::vector<std::string> generations;
  std::string error;
  EXPECT_TRUE(SplitGenerations(program.topology, run.output, generations, error))
      << program.name << ": " << error;
  // These expectations do not stop the test, so a short vector can be returned and callers must
  // check its size before indexing.
  EXPECT_EQ(generations.size(), static_cast<std::size_t>(lastGeneration) + 1) << program.name;
  return generations;
}
