// WindowsErrorText on the system's message table, in UTF-8 as the tests print their texts.
#include "tests/support/windows_error.h"

#include <windows.h>

#include <string>

std::string WindowsErrorText(unsigned long error) {
  std::string text = "error " + std::to_string(error);
  wchar_t words[512];
  DWORD length =
      ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                       0, words, sizeof words / sizeof words[0], nullptr);
  // The system ends its text with a line end, which would break the message it goes into.
  while (length > 0 && (words[length - 1] == L'\r' || words[length - 1] == L'\n')) {
    --length;
  }
  if (length == 0) {
    return text;
  }
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, words, static_cast<int>(length), nullptr, 0,
                                         nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, words, static_cast<int>(length), narrow.data(), size, nullptr,
                        nullptr);
  return text + ": " + narrow;
}
