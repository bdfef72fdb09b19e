// Valid UTF-8 other than a control character passes unchanged; everything else is spelt out
// byte by byte.
#include "picture/file_name_text.h"

#include <algorithm>
#include <cstdint>

namespace {

// The length of the valid UTF-8 character at the start of text, or 0 when there is none:
// no overlong forms, no surrogates, nothing beyond U+10FFFF.
std::size_t Utf8Length(std::string_view text) {
  const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
  const std::uint8_t lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  std::uint8_t low = 0x80, high = 0xBF;  // the bounds of the byte after the lead
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (byte(k) < 0x80 || byte(k) > 0xBF) return 0;
  }
  return length;
}

// Whether the character of that length at the start of text is a control character: C0, DEL,
// or C1 (U+0080 to U+009F, two bytes in UTF-8).
bool IsControl(std::string_view text, std::size_t length) {
  const auto lead = static_cast<std::uint8_t>(text[0]);
  if (length == 1) return lead < 0x20 || lead == 0x7F;
  return length == 2 && lead == 0xC2 && static_cast<std::uint8_t>(text[1]) <= 0x9F;
}

}  // namespace

std::string FileNameText(std::string_view name) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(name.size());
  while (!name.empty()) {
    const std::size_t length = Utf8Length(name);
    if (length > 0 && !IsControl(name, length)) {
      text.append(name.substr(0, length));
      name.remove_prefix(length);
      continue;
    }
    // A byte that starts no character, or every byte of a control character.
    const std::size_t bytes = std::max<std::size_t>(length, 1);
    for (std::size_t k = 0; k < bytes; ++k) {
      const auto b = static_cast<std::uint8_t>(name[k]);
      text += "\\x";
      text += HEX[b >> 4];
      text += HEX[b & 0xF];
    }
    name.remove_prefix(bytes);
  }
  return text;
}
