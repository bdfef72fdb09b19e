// Texts between the program and the Win32 API: the program holds UTF-8, the system's wide
// functions take UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace win32 {

// UTF-8, as the program holds its texts, to the system's UTF-16 and back.
std::wstring Widen(std::string_view text);
std::string Narrow(const wchar_t* text, int length = -1);

// The system's own words for an error code (GetLastError), without the full stop that ends
// them; empty when it has none.
std::string SystemMessage(unsigned long error);

}  // namespace win32
