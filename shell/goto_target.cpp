// Reading the Go-to target.
#include "shell/goto_target.h"

#include <algorithm>
#include <charconv>

std::optional<std::int64_t> ParseGoToTarget(std::string_view text, std::int64_t current) {
  // from_chars would take a leading minus sign; only digits name a generation here.
  if (text.empty() ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Too many digits for 64 bits is out of range as well.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value > static_cast<std::uint64_t>(GOTO_LAST_GENERATION)) return std::nullopt;
  const auto target = static_cast<std::int64_t>(value);
  if (target <= current) return std::nullopt;
  return target;
}

std::string GoToRangeMessage(std::int64_t current) {
  return "Please enter a whole number from " + std::to_string(current + 1) + " to " +
         std::to_string(GOTO_LAST_GENERATION) + ".";
}

std::string GoToPastLastMessage() {
  return "The field is past generation " + std::to_string(GOTO_LAST_GENERATION) +
         ", the last that Go to can reach.";
}
