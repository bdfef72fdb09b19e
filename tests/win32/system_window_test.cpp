// What only the Win32 layer has: the main window is a window of the system's own, with the
// system's window menu and style bits.
#include "platform/win32/win32_api.h"

#include "tests/win32/win32_driver.h"

namespace {

TEST(SystemMenu, IsTheSystemsOwnWithTheAboutCommandAtTheEnd) {
  Win32Session s;
  s.Run([&](HWND hwnd) {
    HMENU menu = ::GetSystemMenu(hwnd, FALSE);
    const int n = ::GetMenuItemCount(menu);
    ASSERT_GE(n, 2);
    EXPECT_EQ(::GetMenuItemID(menu, n - 1), IDM_ABOUTBOX);
    EXPECT_TRUE(::GetMenuState(menu, n - 2, MF_BYPOSITION) & MF_SEPARATOR);
    // The system's own entries stay, its Close among them.
    EXPECT_NE(::GetMenuState(menu, 0xF060 /* SC_CLOSE */, MF_BYCOMMAND), 0xFFFFFFFFu);
  });
}

TEST(SystemWindow, HasATaskbarButtonAndIconsOfItsOwn) {
  Win32Session s;
  s.Run([&](HWND hwnd) {
    const LONG exStyle = ::GetWindowLongW(hwnd, GWL_EXSTYLE);
    EXPECT_TRUE(exStyle & WS_EX_APPWINDOW) << "a taskbar button of its own";
    EXPECT_NE(::SendMessageW(hwnd, WM_GETICON, ICON_BIG, 0), 0);
    EXPECT_NE(::SendMessageW(hwnd, WM_GETICON, ICON_SMALL, 0), 0);
  });
}

}  // namespace
