// Entry point of torus-xor5-star: its options, then its automaton on stdin/stdout.
#include "console/variants.h"

int main(int argc, char** argv) {
  return RunProgram(TORUS_XOR5_STAR, argc, argv);
}
