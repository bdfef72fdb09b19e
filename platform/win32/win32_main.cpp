// The program's start on Windows: the shared answers to the command line, read in UTF-16, then
// the application object's InitInstance.
#include <string>
#include <vector>

#include "platform/command_line.h"
#include "platform/fatal_failure.h"
#include "platform/win32/win32_api.h"
#include "platform/win32/win32_com.h"
#include "platform/win32/win32_platform.h"
#include "platform/win_app.h"

namespace win32 {

// The executable's file name as the system holds it, in UTF-16: the narrow argv[0] is in the
// system's code page, where a name such as "Mottle-é" may not survive.
std::string ApplicationName() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return "Mottle";
    if (n < path.size()) return ProgramName(Narrow(path.c_str(), static_cast<int>(n)));
    // Cut short: a longer path needs a larger buffer.
    path.resize(path.size() * 2);
  }
}

}  // namespace win32

namespace {

// The words after the program's name in UTF-8, where the narrow argv has the code page's.
std::vector<std::string> Arguments() {
  std::vector<std::string> args;
  int count = 0;
  if (LPWSTR* words = ::CommandLineToArgvW(::GetCommandLineW(), &count)) {
    for (int i = 1; i < count; ++i) args.push_back(win32::Narrow(words[i]));
    ::LocalFree(words);
  }
  return args;
}

// A windowed program has no console of its own: it writes to the handles it inherited (a file
// or a pipe it was started with), or else to the console of the program that started it.
void WriteStandard(bool toError, std::string_view text) {
  const DWORD which = toError ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE;
  HANDLE out = ::GetStdHandle(which);
  if (out == nullptr || out == INVALID_HANDLE_VALUE) {
    ::AttachConsole(ATTACH_PARENT_PROCESS);
    out = ::GetStdHandle(which);
  }
  const std::string lines = WithCrLf(text);
  DWORD written = 0;
  ::WriteFile(out, lines.data(), static_cast<DWORD>(lines.size()), &written, nullptr);
}

}  // namespace

int AfxWinMain(int, char**) {
  // A failure that ends the program later says why on the same standard error.
  SetFailureOutput(WriteStandard);
  const auto status = StartApplication(win32::ApplicationName(), Arguments(), WriteStandard);
  if (status) return *status;
  // The user-interface thread is one COM apartment from here to the end, for the system's
  // picture codecs and whatever else of COM the window uses on it.
  const CComApartment apartment;
  CWin32Platform platform;
  AfxGetApp()->InitInstance();
  return 0;
}
