// Texts between the program and the Win32 API: the program holds UTF-8, the system's wide
// functions take UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace win32 {

// UTF-8, as the program holds its texts, to the system's UTF-16 and back.
std::wstring Widen(std::string_view text);
std::string Narrow(const wchar_t* text, int length = -1);

}  // namespace win32
