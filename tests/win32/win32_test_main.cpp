// The Win32 window tests' entry: one Win32 platform for the whole run and the program's
// application object under the program's own name, so message boxes carry the user's caption.
#include "platform/win32/win32_api.h"
#include "platform/win32/win32_com.h"

#include <gtest/gtest.h>

#include "shell/automaton_app.h"
#include "tests/win32/win32_session.h"

namespace {
CAutomatonApp theApp;
CWin32Platform* g_platform = nullptr;
}  // namespace

CWin32Platform& TestPlatform() {
  return *g_platform;
}

int main(int argc, char** argv) {
  // As Mottle.exe declares itself: aware of the display's resolution, so that the system does
  // not stretch its windows and the layer's own scaling is what the tests see.
  ::SetProcessDPIAware();
  ::testing::InitGoogleTest(&argc, argv);
  // As the program's thread is: one COM apartment for the whole run.
  const CComApartment apartment;
  CWin32Platform platform;
  g_platform = &platform;
  theApp.m_pszAppName = "Mottle";
  return RUN_ALL_TESTS();
}
