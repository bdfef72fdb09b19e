// Entry point of torus-xor5-dot: its options, then its automaton on stdin/stdout.
#include "console/variants.h"

int main(int argc, char** argv) {
  return RunProgram(TORUS_XOR5_DOT, argc, argv);
}
