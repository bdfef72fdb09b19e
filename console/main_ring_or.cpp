// Entry point of ring-or: runs its automaton on stdin/stdout; arguments are ignored.
#include "console/variants.h"

int main() {
  return RunRing(RING_OR);
}
