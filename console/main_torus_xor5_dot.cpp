// Entry point of torus-xor5-dot: runs its automaton on stdin/stdout; arguments are ignored.
#include "console/variants.h"

int main() {
  return RunTorus(TORUS_XOR5_DOT);
}
