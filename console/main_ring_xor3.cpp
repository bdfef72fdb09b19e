// Entry point of ring-xor3: its options, then its automaton on stdin/stdout.
#include "console/variants.h"

int main(int argc, char** argv) {
  return RunProgram(RING_XOR3, argc, argv);
}
