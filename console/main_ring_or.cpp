// Entry point of ring-or: its options, then its automaton on stdin/stdout.
#include "console/variants.h"

int main(int argc, char** argv) {
  return RunProgram(RING_OR, argc, argv);
}
