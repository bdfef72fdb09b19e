// Entry point of ring-xor2: its options, then its automaton on stdin/stdout.
#include "console/variants.h"

int main(int argc, char** argv) {
  return RunProgram(RING_XOR2, argc, argv);
}
