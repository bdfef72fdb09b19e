// Dialog data exchange: moves values between a dialog's members and its controls, showing
// them as text or reading them back with validation.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

class CDialog;
class CStatic;
class IWindowBackend;

// The message shown when a byte field holds anything but an integer from 0 to 255.
inline constexpr const char* BYTE_FIELD_MESSAGE = "Please enter an integer between 0 and 255.";

// Reads the text of a byte field: optional blanks and tabs, an unsigned decimal number of at
// most 255 (leading zeros allowed), optional blanks and tabs. Anything else has no value.
std::optional<std::uint8_t> ParseByteText(std::string_view text);

class CDataExchange {
 public:
  // The exchange reaches the dialog's controls through its backend, which may be null while
  // the dialog has no window.
  CDataExchange(CDialog* dialog, IWindowBackend* backend, bool saveAndValidate)
      : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate), m_backend(backend) {}

  // After a failed field the exchange stops: every later call does nothing.
  void Fail() { m_failed = true; }
  bool Failed() const { return m_failed; }
  IWindowBackend* Backend() const { return m_backend; }

  CDialog* m_pDlgWnd;
  bool m_bSaveAndValidate;

 private:
  IWindowBackend* m_backend;
  bool m_failed = false;
};

// Binds a control object to its control, on the first exchange only.
void DDX_Control(CDataExchange* pDX, int id, CStatic& control);
// An edit field shown as "%u"; read back with ParseByteText, failing with the message, the
// field's focus and its whole text selected.
void DDX_Text(CDataExchange* pDX, int id, std::uint8_t& value);
