// What only the Win32 layer has: the main window is a window of the system's own, with the
// system's window menu and style bits, and its chooser and file dialog are the system's, opened
// with options and limits of their own.
#include "platform/win32/win32_api.h"

#include <colordlg.h>

#include <cwchar>
#include <cwctype>

#include "shell/icon_pattern.h"
#include "tests/support/bmp_writer.h"
#include "tests/win32/win32_driver.h"
#include "tests/window/temp_folder.h"

namespace {

TEST(SystemMenu, IsTheSystemsOwnWithSaveImageAndTheAboutCommandAtTheEnd) {
  Win32Session s;
  s.Run([&](HWND hwnd) {
    HMENU menu = ::GetSystemMenu(hwnd, FALSE);
    const int n = ::GetMenuItemCount(menu);
    ASSERT_GE(n, 7);
    EXPECT_EQ(::GetMenuItemID(menu, n - 1), IDM_ABOUTBOX);
    // Our entries below a separator: "Save image...", "Go to generation...", "Paste picture",
    // "Copy picture", "Fit pictures to the field", then About.
    EXPECT_EQ(::GetMenuItemID(menu, n - 2), IDM_FIT_PICTURES);
    EXPECT_EQ(::GetMenuItemID(menu, n - 3), IDM_COPY_PICTURE);
    EXPECT_EQ(::GetMenuItemID(menu, n - 4), IDM_PASTE_PICTURE);
    EXPECT_EQ(::GetMenuItemID(menu, n - 5), IDM_GOTO);
    EXPECT_EQ(::GetMenuItemID(menu, n - 6), IDM_SAVE_IMAGE);
    EXPECT_TRUE(::GetMenuState(menu, n - 7, MF_BYPOSITION) & MF_SEPARATOR);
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

// The options the colour chooser was opened with, as the system hands them to the chooser's
// window when it starts; zero until a chooser has started while the watch stands.
class ChooserOptionsWatch {
 public:
  ChooserOptionsWatch() {
    s_flags = 0;
    m_hook = ::SetWindowsHookExW(WH_CALLWNDPROC, Watch, nullptr, ::GetCurrentThreadId());
  }
  ~ChooserOptionsWatch() { ::UnhookWindowsHookEx(m_hook); }
  DWORD Flags() const { return s_flags; }

 private:
  static LRESULT CALLBACK Watch(int code, WPARAM wParam, LPARAM lParam) {
    const auto* msg = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && msg->message == WM_INITDIALOG && msg->lParam != 0) {
      const auto* cc = reinterpret_cast<const CHOOSECOLORW*>(msg->lParam);
      if (cc->lStructSize == sizeof(CHOOSECOLORW)) s_flags = cc->Flags;
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
  }
  static inline DWORD s_flags = 0;
  HHOOK m_hook;
};

// The system's chooser is opened with its custom-colour part, every colour offered, at the pen;
// the part itself is still to be opened.
TEST(ColourChooser, OpensWithTheSystemsOptionsAtThePen) {
  CWin32WindowDriver d;
  d.Run([&] {
    d.Type(IDC_PEN_R, "7");
    ChooserOptionsWatch options;
    const bool opened =
        WithModal([&] { d.Click(IDC_COLOR); },
                  [&](HWND chooser) {
                    const DWORD wanted = CC_FULLOPEN | CC_ANYCOLOR | CC_RGBINIT;
                    EXPECT_EQ(options.Flags() & wanted, wanted) << std::hex << options.Flags();
                    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(chooser, COLOR_MIX)))
                        << "the custom-colour part is still to be opened";
                    ::SendMessageW(::GetDlgItem(chooser, IDCANCEL), BM_CLICK, 0, 0);
                  });
    EXPECT_TRUE(opened);
  });
}

// A chosen path longer than the dialog takes is refused with a message, never taken cut
// short. The capacity is made short here: Wine's own dialog cannot take paths as long as the
// program's real capacity.
TEST(FileDialog, APathLongerThanTheDialogTakesIsRefusedWithAMessage) {
  CTempFolder dir;
  const std::string path = dir.File("a-picture-with-a-rather-long-name.bmp");
  ASSERT_TRUE(SaveBmpFile(path, BmpBytes(BmpPicture{1, 1, {RGB(1, 2, 3)}}, 24)));
  constexpr std::size_t CAPACITY = 40;
  ASSERT_GT(path.size(), CAPACITY);

  CWin32WindowDriver d;
  d.Run([&] {
    TestPlatform().OpenWindows().back()->SetFileNameCapacity(CAPACITY);
    const auto box = d.AnswerNextMessageBox([&] {
      EXPECT_TRUE(d.ChooseFileInDialog([&] { d.Click(IDC_LOAD_IMAGE); }, path).has_value());
    });
    ASSERT_TRUE(box.has_value()) << "the user was not told";
    EXPECT_EQ(box->caption, "Mottle");
    EXPECT_NE(box->text.find("The file name is too long."), std::string::npos) << box->text;
    EXPECT_TRUE(LiveAreaIs(d.Dlg(), CELL_WHITE)) << "something was loaded";
    EXPECT_TRUE(d.Idle());
  });
}

// Whether the window, title bar included, shows the program icon's 16-pixel image somewhere
// near its top-left corner.
bool ShowsSmallIcon(HWND hwnd) {
  HDC dc = ::GetWindowDC(hwnd);
  bool found = false;
  for (int oy = 0; oy <= 8 && !found; ++oy) {
    for (int ox = 0; ox <= 12 && !found; ++ox) {
      found = true;
      for (int y = 0; y < 16 && found; ++y) {
        for (int x = 0; x < 16 && found; ++x) {
          const std::uint32_t p = IconPixelAt(16, x, y);
          const WIN_COLORREF want =
              RGB(static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                  static_cast<std::uint8_t>(p));
          found = ::GetPixel(dc, ox + x, oy + y) == want;
        }
      }
    }
  }
  ::ReleaseDC(hwnd, dc);
  return found;
}

// The window has no minimise box, yet the system menu's own Minimize entry still minimises
// it, and the minimised window shows the program icon.
TEST(SystemMenu, MinimisesTheWindowAndItShowsTheIcon) {
  Win32Session s;
  s.Run([&](HWND hwnd) {
    EXPECT_FALSE(::GetWindowLongW(hwnd, GWL_STYLE) & WS_MINIMIZEBOX);
    const bool opened = WithModal(
        [&] {
          PressHardwareKey(VK_SPACE, {VK_MENU});
          ServeMessagesFor(300);
        },
        [&](HWND popup) {
          EXPECT_EQ(ClassOf(popup), "#32768") << "Alt+Space opened no menu";
          HMENU menu = ::GetSystemMenu(hwnd, FALSE);
          int entry = -1;
          for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
            if ((::GetMenuItemID(menu, i) & 0xFFF0) == SC_MINIMIZE) entry = i;
          }
          ASSERT_GE(entry, 0) << "the system menu has no Minimize entry";
          EXPECT_FALSE(::GetMenuState(menu, entry, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED))
              << "the Minimize entry is greyed";
          wchar_t text[64] = L"";
          ::GetMenuStringW(menu, entry, text, 64, MF_BYPOSITION);
          const wchar_t* amp = std::wcschr(text, L'&');
          ASSERT_NE(amp, nullptr) << "the entry has no mnemonic";
          // The menu's own loop takes the key once this returns.
          PressHardwareKey(static_cast<UINT>(std::towupper(amp[1])));
        });
    ASSERT_TRUE(opened) << "no system menu came up";
    ASSERT_TRUE(WaitUntil([&] { return ::IsIconic(hwnd) != FALSE; }, 3000))
        << "the Minimize entry did not minimise the window";
    ServeMessagesFor(100);
    EXPECT_TRUE(ShowsSmallIcon(hwnd)) << "the minimised window does not show the icon";
    ::SendMessageW(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_TRUE(WaitUntil([&] { return ::IsIconic(hwnd) == FALSE; }, 3000));
    s.Click(IDC_STEP);
    EXPECT_TRUE(s.WaitIdle());
    EXPECT_EQ(s.Generation(), 1) << "the restored window does not work";
  });
}

}  // namespace
