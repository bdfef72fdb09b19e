// The program's start on Windows: the application object named after the executable, then its
// InitInstance.
#include <string>

#include "platform/win32/win32_api.h"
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
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    // Cut short: a longer path needs a larger buffer.
    path.resize(path.size() * 2);
  }
  const std::size_t slash = path.find_last_of(L"/\\");
  if (slash != std::wstring::npos) path.erase(0, slash + 1);
  const std::size_t dot = path.find_last_of(L'.');
  if (dot != std::wstring::npos && dot > 0) path.erase(dot);
  return path.empty() ? "Mottle" : Narrow(path.c_str(), static_cast<int>(path.size()));
}

}  // namespace win32

int AfxWinMain(int, char**) {
  CWin32Platform platform;
  CWinApp* theApp = AfxGetApp();
  if (theApp == nullptr) return 1;
  theApp->m_pszAppName = win32::ApplicationName();
  theApp->InitInstance();
  return 0;
}
