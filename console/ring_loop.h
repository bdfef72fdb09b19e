// The shared loop of the 61-cell ring programs: prints a generation, computes the next one
// by an elementary rule number, then reads one character; "q" or end of input ends the run
// with status 0, anything else shows the next generation. A generation that cannot be written,
// or a character that cannot be read, ends the run at once with IO_FAILED_STATUS and a message
// on stderr.
#pragma once

#include <cstdint>
#include <span>

inline constexpr int RING_SIZE = 61;

struct RingVariant {
  const char* name;     // the program's name, for its messages
  const char* summary;  // what it runs, for its usage text
  // Bit 4 * left + 2 * centre + right of the rule number is the next value for that
  // neighbourhood (the usual elementary automaton numbering).
  std::uint8_t ruleNumber;
  std::span<const int> seeds;
};

// Runs the variant on stdin/stdout until "q", end of input or a failed write or read; returns
// the exit status.
int RunRing(const RingVariant& variant);
