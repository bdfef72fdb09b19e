// The ring loop: two fixed arrays, a synchronous step that looks each neighbourhood up in the
// rule number, and one fixed buffer for the printed digits.
#include "console/ring_loop.h"

#include <cstdint>
#include <cstring>

#include "console/console_io.h"

namespace {

using Ring = std::int32_t[RING_SIZE];

void StepRing(std::uint8_t ruleNumber, const Ring& current, Ring& next) {
  for (int k = 0; k < RING_SIZE; ++k) {
    const std::int32_t left = current[k == 0 ? RING_SIZE - 1 : k - 1];
    const std::int32_t right = current[k == RING_SIZE - 1 ? 0 : k + 1];
    const int neighbourhood = 4 * left + 2 * current[k] + right;
    next[k] = (ruleNumber >> neighbourhood) & 1;
  }
}

}  // namespace

int RunRing(const RingVariant& variant) {
  Ring current = {};
  Ring next;
  char text[RING_SIZE];

  PrepareConsoleOutput();
  for (const int seed : variant.seeds) {
    current[seed] = 1;
  }
  for (;;) {
    for (int k = 0; k < RING_SIZE; ++k) {
      text[k] = static_cast<char>('0' + current[k]);
    }
    if (!ShowGeneration(variant.name, text, sizeof text)) {
      return IO_FAILED_STATUS;
    }
    StepRing(variant.ruleNumber, current, next);
    std::memcpy(current, next, sizeof current);
    const AdvanceKey key = ReadAdvanceKey(variant.name);
    if (key != AdvanceKey::Next) {
      return key == AdvanceKey::Quit ? 0 : IO_FAILED_STATUS;
    }
  }
}
