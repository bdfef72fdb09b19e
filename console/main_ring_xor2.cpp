// Entry point of ring-xor2: runs its automaton on stdin/stdout; arguments are ignored.
#include "console/variants.h"

int main() {
  return RunRing(RING_XOR2);
}
