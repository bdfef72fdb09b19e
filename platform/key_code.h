// The keys a driver reports to the window core, by what they are on any window system, and the
// modifiers held with them. A letter or digit key is its capital letter or digit, whatever the
// layout makes of it; plus, minus and equals are the characters the layout gives the key with
// the Shift state held, so Shift with the key of "=" is Plus with Shift on a US layout and
// Equals with Shift where "=" needs Shift; the keypad's plus and minus are keys of their own.
#pragma once

#include <cstdint>

enum class CKey : std::uint16_t {
  // Every key the program has no name for.
  Other = 0,
  // '0' to '9' and 'A' to 'Z' stand for themselves (CharacterKey).
  Enter = 0x100,
  Escape,
  Space,
  Tab,
  // The keyboard's context-menu key.
  Menu,
  Up,
  Down,
  Left,
  Right,
  Plus,
  Minus,
  Equals,
  KeypadPlus,
  KeypadMinus,
  F1 = 0x200,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
};

enum KeyModifier : unsigned { KM_SHIFT = 1u << 0, KM_CTRL = 1u << 1, KM_ALT = 1u << 2 };

// The key of a capital letter or a digit; any other character is no such key.
constexpr CKey CharacterKey(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ? static_cast<CKey>(c) : CKey::Other;
}

// F1 to F12 by number; any other number is no such key.
constexpr CKey FunctionKey(int n) {
  return n >= 1 && n <= 12 ? static_cast<CKey>(static_cast<int>(CKey::F1) + n - 1) : CKey::Other;
}

// Whether the layout decides if the key needs Shift: the characters beside the letters and
// digits sit on shifted or unshifted keys depending on the layout, so a shortcut of one of them
// matches with Shift held or not.
constexpr bool ShiftFollowsLayout(CKey key) {
  return key == CKey::Plus || key == CKey::Minus || key == CKey::Equals;
}
