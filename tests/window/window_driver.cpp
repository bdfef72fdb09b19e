// What every layer's driver shares: reading the generation label, the idle test and the
// conversion of dialog units at a layer's base units.
#include "tests/window/window_driver.h"

#include <algorithm>
#include <cctype>

namespace {

// x * numerator / denominator rounded half up, as the dialog manager rounds a conversion.
int MulDivRounded(int x, int numerator, int denominator) {
  return (2 * x * numerator + denominator) / (2 * denominator);
}

}  // namespace

CRect DialogUnitsToPixels(const CRect& units, CSize baseUnits) {
  const int x = MulDivRounded(units.left, baseUnits.cx, 4);
  const int y = MulDivRounded(units.top, baseUnits.cy, 8);
  return CRect{x, y, x + MulDivRounded(units.Width(), baseUnits.cx, 4),
               y + MulDivRounded(units.Height(), baseUnits.cy, 8)};
}

std::optional<Key> ClosingKey(DialogClosing how) {
  if (how == DialogClosing::Enter) return Key::Enter;
  if (how == DialogClosing::Escape) return Key::Escape;
  return std::nullopt;
}

int IWindowDriver::GenerationLabel() {
  const std::string text = Text(IDC_GENERATION);
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
      }))
    return -1;
  return std::stoi(text);
}

bool IWindowDriver::Idle() {
  for (int id : COMMAND_CONTROLS) {
    if (!Control(id).enabled) return false;
  }
  return true;
}
