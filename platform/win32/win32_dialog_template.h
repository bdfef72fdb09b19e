// The dialog-template writer of the Win32 layer: one of our layouts as the in-memory
// DLGTEMPLATE the system builds a real dialog from, its controls in tab order, in dialog units,
// with the font the system's own dialogs have.
#pragma once

#include <string>
#include <vector>

#include "platform/dialog_template.h"
#include "platform/win32/win32_api.h"

namespace win32 {

// The template's font, as the system's own dialogs have it.
constexpr WORD FONT_POINTS = 8;
constexpr const wchar_t* FONT_NAME = L"MS Sans Serif";

// Builds the DLGTEMPLATE and its items in memory, each item on a DWORD boundary.
class CTemplateWriter {
 public:
  void Word(WORD w) { m_words.push_back(w); }
  void Dword(DWORD d) {
    Word(LOWORD(d));
    Word(HIWORD(d));
  }
  void Text(const std::wstring& s) {
    for (wchar_t c : s) Word(static_cast<WORD>(c));
    Word(0);
  }
  void AlignDword() {
    if (m_words.size() % 2 != 0) Word(0);
  }
  const void* Data() const { return m_words.data(); }

 private:
  std::vector<WORD> m_words;
};

// The template of this layout, with its caption and the font above; no menu, the standard
// dialog class.
CTemplateWriter BuildTemplate(const DialogTemplate& layout);

}  // namespace win32
