// Entry point of ring-or-xor: its options, then its automaton on stdin/stdout.
#include "console/variants.h"

int main(int argc, char** argv) {
  return RunProgram(RING_OR_XOR, argc, argv);
}
