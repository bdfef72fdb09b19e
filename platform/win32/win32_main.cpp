// The program's start on Windows: the application object named after the executable, then its
// InitInstance.
#include <string>

#include "platform/win32/win32_platform.h"
#include "platform/win_app.h"

namespace {

// The executable's name without its folder and its extension.
std::string BaseName(const char* path) {
  std::string name = path != nullptr && *path != '\0' ? path : "Mottle";
  const std::size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  const std::size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

}  // namespace

int AfxWinMain(int argc, char** argv) {
  CWin32Platform platform;
  CWinApp* theApp = AfxGetApp();
  if (theApp == nullptr) return 1;
  theApp->m_pszAppName = BaseName(argc > 0 ? argv[0] : nullptr);
  theApp->InitInstance();
  return 0;
}
