// Entry point of torus-xor5-star: runs its automaton on stdin/stdout; arguments are ignored.
#include "console/variants.h"

int main() {
  return RunTorus(TORUS_XOR5_STAR);
}
