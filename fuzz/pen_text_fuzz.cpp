// Feeds arbitrary bytes to ParseByteText and aborts when its answer differs from a second,
// deliberately different reading of the byte-field rule: trim blanks and tabs from both ends,
// require a non-empty run of digits, drop leading zeros and compare the rest with "255" as text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "platform/data_exchange.h"

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// The rule read as text: no arithmetic until the digits are known to fit in a byte.
std::optional<std::uint8_t> ExpectedByte(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  const std::size_t firstSignificant = text.find_first_not_of('0');
  // All zeros: the number is 0, however many of them there are.
  if (firstSignificant == std::string_view::npos) return std::uint8_t{0};
  text.remove_prefix(firstSignificant);
  if (text.size() > 3 || (text.size() == 3 && text > std::string_view("255"))) {
    return std::nullopt;
  }
  unsigned value = 0;
  for (char c : text) value = value * 10 + static_cast<unsigned>(c - '0');
  return static_cast<std::uint8_t>(value);
}

void Report(std::string_view text, const std::optional<std::uint8_t>& got,
            const std::optional<std::uint8_t>& want) {
  std::fprintf(stderr, "ParseByteText mismatch on %zu bytes \"", text.size());
  for (unsigned char c : text) {
    if (c >= 0x20 && c < 0x7F && c != '\\' && c != '"') {
      std::fputc(c, stderr);
    } else {
      std::fprintf(stderr, "\\x%02X", c);
    }
  }
  std::fprintf(stderr, "\": got %d, expected %d (-1 = invalid)\n", got ? int{*got} : -1,
               want ? int{*want} : -1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<std::uint8_t> got = ParseByteText(text);
  const std::optional<std::uint8_t> want = ExpectedByte(text);
  if (got != want) {
    Report(text, got, want);
    std::abort();
  }
  return 0;
}
