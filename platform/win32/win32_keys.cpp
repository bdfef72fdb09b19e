// Virtual keys to general key codes: letters, digits, F-keys, the named keys and the keypad's
// plus and minus by their virtual keys, plus, minus and equals by the layout.
#include "platform/win32/win32_keys.h"

#include <utility>

namespace {

constexpr std::pair<WPARAM, CKey> NAMED[] = {
    {VK_RETURN, CKey::Enter},
    {VK_ESCAPE, CKey::Escape},
    {VK_SPACE, CKey::Space},
    {VK_TAB, CKey::Tab},
    {VK_APPS, CKey::Menu},
    {VK_UP, CKey::Up},
    {VK_DOWN, CKey::Down},
    {VK_LEFT, CKey::Left},
    {VK_RIGHT, CKey::Right},
    {VK_ADD, CKey::KeypadPlus},
    {VK_SUBTRACT, CKey::KeypadMinus},
};

constexpr std::pair<wchar_t, CKey> CHARACTERS[] = {
    {L'+', CKey::Plus}, {L'-', CKey::Minus}, {L'=', CKey::Equals}};

// The layout's key for a character, and the Shift state it needs; a character that needs more
// than Shift (AltGr, which is Ctrl and Alt) is none of a shortcut's.
bool LayoutPuts(wchar_t c, WPARAM vk, bool shift) {
  const SHORT found = ::VkKeyScanW(c);
  if (found == -1 || LOBYTE(found) != vk) return false;
  const BYTE state = HIBYTE(found);
  return state == (shift ? 1 : 0);
}

}  // namespace

namespace win32 {

CKey KeyOf(WPARAM vk, bool shift) {
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) {
    return CharacterKey(static_cast<char>(vk));
  }
  if (vk >= VK_F1 && vk <= VK_F12) return FunctionKey(static_cast<int>(vk - VK_F1) + 1);
  for (const auto& [key, named] : NAMED) {
    if (vk == key) return named;
  }
  for (const auto& [c, named] : CHARACTERS) {
    if (LayoutPuts(c, vk, shift)) return named;
  }
  return CKey::Other;
}

}  // namespace win32
