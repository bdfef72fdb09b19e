// Entry point of ring-xor3: runs its automaton on stdin/stdout; arguments are ignored.
#include "console/variants.h"

int main() {
  return RunRing(RING_XOR3);
}
