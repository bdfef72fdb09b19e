// The byte fields' text rule and the exchange functions built on it.
#include "platform/data_exchange.h"

#include <string>

#include "platform/static_control.h"
#include "platform/win_app.h"
#include "platform/window_backend.h"

namespace {

// Moves a byte between a dialog's member and its edit field, in the direction m_bSaveAndValidate
// gives. Text read back goes through ParseByteText, and a refused text marks the shared exchange
// failed, so a later DDX_Text on it returns at once.
bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

}  // namespace

std::optional<std::uint8_t> ParseByteText(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && IsBlank(text[pos])) ++pos;
  const std::size_t digitsStart = pos;
  unsigned value = 0;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
    // "300" runs 3, 30, 300 and is refused at its third digit; "007" runs 0, 0, 7.
    value = value * 10 + static_cast<unsigned>(text[pos] - '0');
    // Leading zeros never push the value up, so stopping above 255 bounds it.
    if (value > 255) return std::nullopt;
    ++pos;
  }
  // Without this test an empty or all-blank field would read as 0.
  if (pos == digitsStart) return std::nullopt;
  while (pos < text.size() && IsBlank(text[pos])) ++pos;
  // Text left after the trailing blanks, as in "12 3", refuses the whole field.
  if (pos != text.size()) return std::nullopt;
  return static_cast<std::uint8_t>(value);
}

void DDX_Control(CDataExchange* pDX, int id, CStatic& control) {
  if (!control.IsBound()) control.Bind(pDX->m_pDlgWnd, id);
}

void DDX_Text(CDataExchange* pDX, int id, std::uint8_t& value) {
  if (pDX->Failed()) return;
  IWindowBackend* backend = pDX->Backend();
  if (backend == nullptr) return;
  if (!pDX->m_bSaveAndValidate) {
    backend->SetControlText(id, std::to_string(unsigned{value}));
    return;
  }
  const std::optional<std::uint8_t> parsed = ParseByteText(backend->GetControlText(id));
  if (parsed) {
    value = *parsed;
    return;
  }
  // The member keeps its old value when the text is refused.
  backend->MessageBox(BYTE_FIELD_MESSAGE, AfxAppName(), MB_OK | MB_ICONWARNING);
  backend->FocusAndSelectAll(id);
  pDX->Fail();
}
