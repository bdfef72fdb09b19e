// The text conversions between the program's UTF-8 and the system's UTF-16.
#include "platform/win32/win32_api.h"

namespace win32 {

std::wstring Widen(std::string_view text) {
  // The system call rejects a length of zero, so empty text returns first.
  if (text.empty()) return {};
  const int n =
      ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  // The length given covers no terminator, so n counts the text alone: the three bytes of "€" make
  // one unit.
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
  return wide;
}

// A length of -1 converts up to and including the NUL: L"ab" gives n = 3, cut to two bytes below.
std::string Narrow(const wchar_t* text, int length) {
  if (text == nullptr || length == 0) return {};
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text, length, narrow.data(), n, nullptr, nullptr);
  if (length < 0 && !narrow.empty()) narrow.pop_back();  // the terminating NUL
  return narrow;
}

}  // namespace win32
