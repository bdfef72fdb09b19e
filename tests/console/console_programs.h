// Where the built console programs are and how their output splits into generations, so the
// tests can compare whole generations instead of raw byte streams.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int TORUS_SIZE = 23;
inline constexpr int RING_SIZE = 61;
// A torus generation without its number: 23 rows of 23 digits, each row ending in "\n".
inline constexpr std::size_t TORUS_GRID_TEXT = TORUS_SIZE * (TORUS_SIZE + 1);

enum class Topology { Torus, Ring };

struct ConsoleProgram {
  const char* name;
  Topology topology;
  const char* path;
};

// Names the program in test output instead of dumping its bytes.
inline void PrintTo(const ConsoleProgram& program, std::ostream* out) {
  *out << program.name;
}

// All seven programs, torus programs first.
const std::vector<ConsoleProgram>& ConsolePrograms();
const ConsoleProgram& FindProgram(std::string_view name);

// The fixture of every test that runs once for each program, GetParam() being the program. A
// suite is a name for it (using OptionsTest = ConsoleProgramTest), instantiated as
// INSTANTIATE_TEST_SUITE_P(AllPrograms, OptionsTest, testing::ValuesIn(ConsolePrograms()),
// ProgramName), so that each case is named after its program.
using ConsoleProgramTest = testing::TestWithParam<ConsoleProgram>;
// The program's name as a test name: "ring-xor2" becomes "ring_xor2".
std::string ProgramName(const testing::TestParamInfo<ConsoleProgram>& info);

// Splits a run's output into its generations: each torus generation is its grid text, checked to
// be followed by "#" and its number counting from 0; each ring generation is its 61 digits.
// Returns false, with why, if the output is not exactly a sequence of whole generations.
bool SplitGenerations(Topology topology, std::string_view output,
                      std::vector<std::string>& generations, std::string& error);

// Cell of a split generation: (row, column) on the torus, column alone on the ring.
char TorusCell(const std::string& grid, int row, int column);
int CountLiveCells(const std::string& generation);

// Bytes of generation g as printed: a torus generation carries "#" and its number.
std::size_t GenerationTextSize(Topology topology, int generation);

// Runs the program on lastGeneration line ends followed by end of input and returns generations
// 0 to lastGeneration; records a test failure unless it printed exactly those and exited with 0.
std::vector<std::string> RunGenerations(const ConsoleProgram& program, int lastGeneration);
