// The dialog-template writer: each control's kind and style bits as the system's predefined
// control classes and styles, and the items laid out as DialogBoxIndirectParam reads them.
#include "platform/win32/win32_dialog_template.h"

namespace {

// Predefined control classes by atom, as a dialog template names them.
constexpr WORD BUTTON_ATOM = 0x0080;
constexpr WORD EDIT_ATOM = 0x0081;
constexpr WORD STATIC_ATOM = 0x0082;

struct ItemStyle {
  WORD atom;
  DWORD style;
};

ItemStyle StyleOf(const ControlTemplate& c) {
  DWORD s = WS_CHILD;
  if (c.style & CS_VISIBLE) s |= WS_VISIBLE;
  if (c.style & CS_TABSTOP) s |= WS_TABSTOP;
  if (c.style & CS_GROUP) s |= WS_GROUP;
  if (c.style & CS_BORDER) s |= WS_BORDER;
  switch (c.kind) {
    case ControlKind::PushButton:
      return {BUTTON_ATOM, s | BS_PUSHBUTTON};
    case ControlKind::DefPushButton:
      return {BUTTON_ATOM, s | BS_DEFPUSHBUTTON};
    case ControlKind::PushLikeCheckBox:
      return {BUTTON_ATOM, s | BS_AUTOCHECKBOX | BS_PUSHLIKE};
    case ControlKind::StaticText:
      return {STATIC_ATOM, s | SS_LEFT | ((c.style & CS_NOPREFIX) ? SS_NOPREFIX : 0)};
    case ControlKind::StaticIcon:
      return {STATIC_ATOM, s | SS_ICON};
    case ControlKind::BlackFrame:
      return {STATIC_ATOM, s | SS_BLACKFRAME};
    case ControlKind::EtchedFrame:
      return {STATIC_ATOM, s | SS_ETCHEDFRAME};
    case ControlKind::Edit:
      return {EDIT_ATOM, s | ES_LEFT | ((c.style & CS_AUTOHSCROLL) ? ES_AUTOHSCROLL : 0)};
  }
  return {STATIC_ATOM, s};
}

}  // namespace

namespace win32 {

CTemplateWriter BuildTemplate(const DialogTemplate& layout) {
  CTemplateWriter w;
  DWORD style = DS_SETFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU;
  DWORD exStyle = 0;
  if (layout.appWindow) exStyle |= WS_EX_APPWINDOW;
  w.Dword(style);
  w.Dword(exStyle);
  w.Word(static_cast<WORD>(layout.controls.size()));
  w.Word(0);
  w.Word(0);
  w.Word(static_cast<WORD>(layout.cx));
  w.Word(static_cast<WORD>(layout.cy));
  w.Word(0);  // no menu
  w.Word(0);  // the standard dialog class
  w.Text(Widen(layout.caption));
  w.Word(FONT_POINTS);
  w.Text(FONT_NAME);
  for (const ControlTemplate& c : layout.controls) {
    w.AlignDword();
    const ItemStyle item = StyleOf(c);
    w.Dword(item.style);
    w.Dword(0);
    w.Word(static_cast<WORD>(c.x));
    w.Word(static_cast<WORD>(c.y));
    w.Word(static_cast<WORD>(c.cx));
    w.Word(static_cast<WORD>(c.cy));
    w.Word(static_cast<WORD>(c.id));
    w.Word(0xFFFF);
    w.Word(item.atom);
    // A static icon gets its picture once created: our icons are data, not resources.
    w.Text(c.kind == ControlKind::StaticIcon || c.text == nullptr ? std::wstring() : Widen(c.text));
    w.Word(0);  // no creation data
  }
  return w;
}

}  // namespace win32
