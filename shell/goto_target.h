// The target of "Go to generation...": a whole number after the current generation, up to a
// fixed last one, read from what the user typed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

constexpr std::int64_t GOTO_LAST_GENERATION = 1'000'000'000'000'000'000;

// The generation text names when it is decimal digits alone (no sign, no spaces) making a
// number from current + 1 to GOTO_LAST_GENERATION; nothing otherwise.
std::optional<std::int64_t> ParseGoToTarget(std::string_view text, std::int64_t current);

// What the user is told when the text names no such generation; only for a current generation
// before GOTO_LAST_GENERATION, where the range has a target in it.
std::string GoToRangeMessage(std::int64_t current);

// Whether a generation after the current one is still within Go to's reach.
constexpr bool GoToCanReachBeyond(std::int64_t current) {
  return current < GOTO_LAST_GENERATION;
}

// What the user is told instead of the dialog once the field is at or past the last generation.
std::string GoToPastLastMessage();
