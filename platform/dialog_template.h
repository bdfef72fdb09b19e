// Dialog layouts as data: each control's id, kind, text, style and rectangle in dialog units,
// and the conversion of dialog units to pixels at the standard metrics (base units 6 x 13).
#pragma once

#include <span>

#include "platform/window_types.h"

enum class ControlKind {
  PushButton,
  DefPushButton,
  PushLikeCheckBox,  // an automatic check box drawn as a push button
  StaticText,
  StaticIcon,
  BlackFrame,
  EtchedFrame,
  Edit,
};

// Style bits a template can carry beyond its kind.
enum ControlStyle : unsigned {
  CS_VISIBLE = 1u << 0,
  CS_TABSTOP = 1u << 1,
  CS_GROUP = 1u << 2,
  CS_BORDER = 1u << 3,
  CS_AUTOHSCROLL = 1u << 4,
  CS_NOPREFIX = 1u << 5,  // ampersands shown as they are, no mnemonic
};

constexpr int IDC_STATIC = -1;

struct ControlTemplate {
  int id;
  ControlKind kind;
  const char* text;  // for a static icon: unused (the icon is given by iconId)
  int x, y, cx, cy;  // dialog units
  unsigned style;
  UINT iconId = 0;
};

struct DialogTemplate {
  UINT id;
  const char* caption;
  int cx, cy;      // dialog units
  bool appWindow;  // has a taskbar button of its own
  std::span<const ControlTemplate> controls;
};

// Dialog units to pixels at the standard metrics: x and widths times 6/4, y and heights times
// 13/8, each rounded to the nearest pixel with halves rounded up.
constexpr int DluToPixelsX(int units) {
  return (units * 6 * 2 + 4) / 8;
}
constexpr int DluToPixelsY(int units) {
  return (units * 13 * 2 + 8) / 16;
}

constexpr CRect ControlRectPixels(const ControlTemplate& c) {
  const int left = DluToPixelsX(c.x);
  const int top = DluToPixelsY(c.y);
  return CRect{left, top, left + DluToPixelsX(c.cx), top + DluToPixelsY(c.cy)};
}

constexpr CSize DialogClientSizePixels(const DialogTemplate& t) {
  return CSize{DluToPixelsX(t.cx), DluToPixelsY(t.cy)};
}
