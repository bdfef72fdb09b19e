// The shared loop of the 23 x 23 torus programs: prints a generation, computes the next one,
// then reads one character; "q" or end of input ends the run with status 0, anything else
// shows the next generation. A generation that cannot be written, or a character that cannot be
// read, ends the run at once with IO_FAILED_STATUS and a message on stderr.
#pragma once

#include <span>

inline constexpr int TORUS_SIZE = 23;
inline constexpr int TORUS_CELLS = TORUS_SIZE * TORUS_SIZE;

// Which cells' exclusive-or gives a cell's next value; both include the cell itself.
enum class TorusNeighbourhood {
  VonNeumann,  // the cell and its four orthogonal neighbours
  Moore,       // the 3 x 3 block centred on the cell
};

struct TorusCell {
  int row;
  int column;
};

struct TorusVariant {
  const char* name;     // the program's name, for its messages
  const char* summary;  // what it runs, for its usage text
  TorusNeighbourhood neighbourhood;
  std::span<const TorusCell> seeds;
};

// Runs the variant on stdin/stdout until "q", end of input or a failed write or read; returns
// the exit status.
int RunTorus(const TorusVariant& variant);
