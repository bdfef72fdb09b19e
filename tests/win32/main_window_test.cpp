// The main window on the real Win32 layer under the system's own dialog metrics: every control
// as the system built it from the template, what the window shows before and after the first
// Reset, the Step and Auto jobs as the user starts and stops them, and every way to end it.
#include "platform/win32/win32_api.h"

#include <cwchar>
#include <cwctype>
#include <random>
#include <sstream>

#include "core/cell_grid.h"
#include "shell/icon_pattern.h"
#include "tests/win32/win32_session.h"

namespace {

constexpr COLORREF PURPLE = 0x800080;
// A template's id for controls without one, as the system reports it.
constexpr int IDC_STATIC_TEXT = 0xFFFF;

// One control as the user meets it, its rectangle in dialog units as the template has it; the
// window must show it at the system's base units.
struct ControlRow {
  int id;
  const char* kind;
  const char* text;
  RECT units;  // x, y, cx, cy
  bool visible;
  int tab;  // place in the tab order, -1 when Tab never stops on it
};

// The progress bar first: it lies over the frame it replaces, at the top of the z order.
const ControlRow EXPECTED_CONTROLS[] = {
    {IDC_PROGRESS, "progress bar", "", {263, 63, 50, 9}, true, -1},
    {IDC_STEP, "default push button", "&Step", {263, 7, 50, 14}, true, 0},
    {IDC_AUTO, "push-like auto check box", "&Auto", {263, 25, 50, 15}, true, 1},
    {IDC_RESET, "push button", "&Reset", {263, 45, 50, 14}, true, 2},
    {IDC_PROGRESS_FRAME, "black frame", "", {263, 63, 50, 9}, false, -1},
    {IDC_STATIC_TEXT, "text", "Step:", {263, 75, 18, 8}, true, -1},
    {IDC_GENERATION, "text", "0", {281, 75, 31, 8}, true, -1},
    {IDC_ZOOM, "text", "x1", {263, 86, 23, 8}, true, -1},
    {IDC_FILL, "push button", "&Fill", {263, 111, 50, 14}, true, 3},
    {IDC_LOAD_IMAGE, "push button", "&Load image...", {263, 126, 50, 14}, true, 4},
    {IDC_PEN_R, "edit, border, scrolls", "0", {273, 141, 40, 12}, true, 5},
    {IDC_PEN_G, "edit, border, scrolls", "0", {273, 154, 40, 12}, true, 6},
    {IDC_PEN_B, "edit, border, scrolls", "0", {273, 167, 40, 12}, true, 7},
    {IDC_COLOR, "push button", "&Color...", {263, 179, 50, 14}, true, 8},
    {IDC_STATIC_TEXT, "text", "R:", {265, 143, 8, 8}, true, -1},
    {IDC_STATIC_TEXT, "text", "G:", {265, 155, 8, 8}, true, -1},
    {IDC_STATIC_TEXT, "text", "B:", {265, 169, 8, 8}, true, -1},
    {IDC_PICTURE, "etched frame", "", {7, 7, 251, 186}, true, -1},
    {IDC_COORD, "text", "(?;?)", {263, 101, 50, 8}, true, -1},
    {IDC_ZOOM_IN, "push button", "+", {293, 87, 10, 10}, true, 9},
    {IDC_ZOOM_OUT, "push button", "-", {303, 87, 10, 10}, true, 10},
};

std::string KindOf(HWND w) {
  const std::string cls = ClassOf(w);
  const LONG style = ::GetWindowLongW(w, GWL_STYLE);
  if (cls == "msctls_progress32") return "progress bar";
  if (cls == "Button") {
    switch (style & BS_TYPEMASK) {
      case BS_DEFPUSHBUTTON:
        return "default push button";
      case BS_PUSHBUTTON:
        return "push button";
      case BS_AUTOCHECKBOX:
        return (style & BS_PUSHLIKE) ? "push-like auto check box" : "auto check box";
      default:
        return "button " + std::to_string(style & BS_TYPEMASK);
    }
  }
  if (cls == "Static") {
    switch (style & SS_TYPEMASK) {
      case SS_LEFT:
        return "text";
      case SS_BLACKFRAME:
        return "black frame";
      case SS_ETCHEDFRAME:
        return "etched frame";
      default:
        return "static " + std::to_string(style & SS_TYPEMASK);
    }
  }
  if (cls == "Edit") {
    // Dialogs draw a bordered edit field with a sunken client edge in place of the border.
    const bool border =
        (style & WS_BORDER) || (::GetWindowLongW(w, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    return std::string("edit") + (border ? ", border" : "") +
           ((style & ES_AUTOHSCROLL) ? ", scrolls" : "");
  }
  return cls;
}

std::string Describe(int id, const std::string& kind, const std::string& text, RECT r, bool visible,
                     int tab) {
  std::ostringstream out;
  out << id << " | " << kind << " | \"" << text << "\" | (" << r.left << "," << r.top << ") "
      << r.right - r.left << "x" << r.bottom - r.top << " | " << (visible ? "shown" : "hidden")
      << " | tab " << tab;
  return out.str();
}

// The tab order as the Tab key walks it from the focus, once round.
std::vector<HWND> WalkTabOrder() {
  std::vector<HWND> order;
  HWND start = ::GetFocus();
  if (start == nullptr) return order;
  order.push_back(start);
  for (int guard = 0; guard < 40; ++guard) {
    PressKey(VK_TAB);
    if (::GetFocus() == start) break;
    order.push_back(::GetFocus());
  }
  return order;
}

TEST(MainWindow, ShowsTheTemplateAtTheSystemsBaseUnits) {
  Win32Session s;
  s.Run([&](HWND hwnd) {
    EXPECT_EQ(::GetFocus(), s.Item(IDC_STEP)) << "the first tab stop has the focus";
    std::vector<std::string> actual;
    std::vector<HWND> children;
    for (HWND c = ::GetWindow(hwnd, GW_CHILD); c != nullptr; c = ::GetWindow(c, GW_HWNDNEXT)) {
      children.push_back(c);
      actual.push_back(KindOf(c));  // before Tab moves the default button about
    }
    const std::vector<HWND> tabOrder = WalkTabOrder();
    for (std::size_t k = 0; k < children.size(); ++k) {
      HWND c = children[k];
      const auto at = std::find(tabOrder.begin(), tabOrder.end(), c);
      actual[k] = Describe(::GetDlgCtrlID(c), actual[k], WindowText(c), RectIn(c, hwnd),
                           ::IsWindowVisible(c) != FALSE,
                           at == tabOrder.end() ? -1 : static_cast<int>(at - tabOrder.begin()));
    }
    std::vector<std::string> expected;
    for (const ControlRow& row : EXPECTED_CONTROLS) {
      // The system converts an item's place and size apart, each rounded.
      RECT at = row.units;
      ::MapDialogRect(hwnd, &at);
      const RECT r{at.left, at.top, at.left + at.right, at.top + at.bottom};
      expected.push_back(Describe(row.id, row.kind, row.text, r, row.visible, row.tab));
    }
    EXPECT_EQ(actual, expected);

    // The client area follows the template's size at the same base units.
    RECT dialog{0, 0, 320, 200};
    ::MapDialogRect(hwnd, &dialog);
    RECT client;
    ::GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, dialog.right);
    EXPECT_EQ(client.bottom, dialog.bottom);
    RECT four{0, 0, 4, 8};
    ::MapDialogRect(hwnd, &four);
    std::printf("dialog base units %ld x %ld, client area %ld x %ld\n", four.right, four.bottom,
                client.right, client.bottom);

    // The live size is what fits inside the frame, at most the grid's 380 x 310 cells.
    const RECT frame = RectIn(s.Item(IDC_PICTURE), hwnd);
    const CAutomatonDlg& dlg = s.Dlg();
    EXPECT_EQ(dlg.m_width, std::min<int>(frame.right - frame.left - 5, GRID_MAX_X));
    EXPECT_EQ(dlg.m_height, std::min<int>(frame.bottom - frame.top - 5, GRID_MAX_Y));
    EXPECT_EQ(WindowText(hwnd), "Cellular Automate - " + std::to_string(dlg.m_width) + "x" +
                                    std::to_string(dlg.m_height) + " cells");

    const LONG style = ::GetWindowLongW(hwnd, GWL_STYLE);
    const LONG exStyle = ::GetWindowLongW(hwnd, GWL_EXSTYLE);
    EXPECT_TRUE(exStyle & WS_EX_APPWINDOW) << "a taskbar button of its own";
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME) << "the window has a fixed size";
    EXPECT_EQ(::GetWindow(hwnd, GW_OWNER), nullptr);
    EXPECT_NE(::SendMessageW(hwnd, WM_GETICON, ICON_BIG, 0), 0);
    EXPECT_NE(::SendMessageW(hwnd, WM_GETICON, ICON_SMALL, 0), 0);
    RECT window;
    ::GetWindowRect(hwnd, &window);
    const int offX = (window.left + window.right) / 2 - ::GetSystemMetrics(SM_CXSCREEN) / 2;
    const int offY = (window.top + window.bottom) / 2 - ::GetSystemMetrics(SM_CYSCREEN) / 2;
    EXPECT_TRUE(std::abs(offX) <= 1 && std::abs(offY) <= 1)
        << "the window opens centred on the screen, not " << offX << "," << offY << " off";

    HWND progress = s.Item(IDC_PROGRESS);
    EXPECT_EQ(::SendMessageW(progress, PBM_GETRANGE, TRUE, 0), 0);
    EXPECT_EQ(::SendMessageW(progress, PBM_GETRANGE, FALSE, 0), 3 * dlg.m_width);
    EXPECT_EQ(::SendMessageW(progress, PBM_GETPOS, 0, 0), 0);
  });
}

TEST(MainWindow, BackBufferIsPurpleUntilTheFirstResetThenWhite) {
  Win32Session s;
  s.beforeShow = [&](HWND) {
    EXPECT_EQ(s.Dlg().m_backBitmap.Width(), s.Dlg().m_width);
    EXPECT_EQ(s.Dlg().m_backBitmap.Height(), s.Dlg().m_height);
    EXPECT_TRUE(BackBufferIs(s.Dlg(), PURPLE));
    for (int id : COMMAND_CONTROLS) {
      EXPECT_FALSE(s.Enabled(id)) << "control " << id << " before the first Reset";
    }
  };
  s.Run([&](HWND) {
    EXPECT_TRUE(BackBufferIs(s.Dlg(), CELL_WHITE));
    EXPECT_TRUE(LiveAreaIs(s.Dlg(), CELL_WHITE));
    EXPECT_EQ(s.Text(IDC_GENERATION), "0");
    const CRect pic = s.Dlg().m_picture;
    int notWhite = 0;
    for (int y = pic.top; y <= pic.bottom; y += 3) {
      for (int x = pic.left; x <= pic.right; x += 3) notWhite += s.ShownPixel(x, y) != CELL_WHITE;
    }
    EXPECT_EQ(notWhite, 0) << "shown pixels of the picture area not white after the first Reset";
    EXPECT_NE(s.ShownPixel(pic.left - 2, pic.top + 50), CELL_WHITE) << "the frame is white too";
  });
}

// Picture-area pixels of the window, on a sparse lattice, that differ from the back buffer.
int PixelsUnlikeBackBuffer(const Win32Session& s) {
  const CAutomatonDlg& dlg = s.Dlg();
  int differ = 0;
  for (int y = 0; y < dlg.m_height; y += 7) {
    for (int x = 0; x < dlg.m_width; x += 5) {
      differ += s.ShownPixel(dlg.m_picture.left + x, dlg.m_picture.top + y) !=
                dlg.m_backBitmap.GetPixel(x, y);
    }
  }
  return differ;
}

TEST(MainWindow, PaintsTheBackBufferUnchanged) {
  Win32Session s;
  s.Run([&](HWND) {
    // A pen whose bytes all differ shows any swap of red and blue.
    s.Type(IDC_PEN_R, "200");
    s.Type(IDC_PEN_G, "100");
    s.Type(IDC_PEN_B, "50");
    s.Click(IDC_FILL);
    EXPECT_TRUE(BackBufferIs(s.Dlg(), RGB(200, 100, 50)));
    EXPECT_EQ(s.ShownPixel(s.Dlg().m_picture.left, s.Dlg().m_picture.top), RGB(200, 100, 50));
    EXPECT_EQ(PixelsUnlikeBackBuffer(s), 0);

    // Random cells show any shift or flip between the back buffer and the window.
    std::mt19937 rng(1234);
    {
      std::scoped_lock lock(s.Dlg().m_fieldLock);
      for (COLORREF& c : s.Dlg().m_cells) c = rng() & 0xFFFFFFu;
      s.Dlg().RedrawView();
    }
    ServeMessagesFor(50);
    EXPECT_EQ(PixelsUnlikeBackBuffer(s), 0);
  });
}

// The ways a user starts one generation.
struct StepStart {
  const char* name;
  int focus;  // the control that has the focus, or 0 to click "&Step"
};

class StepStarts : public ::testing::TestWithParam<StepStart> {};

TEST_P(StepStarts, MakeOneGenerationWithTheCommandsLocked) {
  const StepStart how = GetParam();
  Win32Session s;
  s.Run([&](HWND hwnd) {
    for (int expected = 1; expected <= 2; ++expected) {
      if (how.focus == 0) {
        s.Click(IDC_STEP);
      } else {
        ::SendMessageW(hwnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(s.Item(how.focus)), TRUE);
        PressKey(VK_RETURN);
      }
      // The worker unlocks through this thread, and this thread has not served it yet.
      for (int id : COMMAND_CONTROLS) {
        EXPECT_FALSE(s.Enabled(id)) << "control " << id << " during the step";
      }
      ASSERT_TRUE(s.WaitIdle());
      EXPECT_EQ(s.Generation(), expected);
      EXPECT_TRUE(WaitUntil([&] { return s.Text(IDC_GENERATION) == std::to_string(expected); }))
          << "the label reads " << s.Text(IDC_GENERATION);
      EXPECT_EQ(::SendMessageW(s.Item(IDC_PROGRESS), PBM_GETPOS, 0, 0), 0);
    }
    EXPECT_EQ(s.Text(IDC_PEN_R), "0");
    EXPECT_TRUE(::IsWindowVisible(hwnd)) << "Enter ended the window";
  });
}

INSTANTIATE_TEST_SUITE_P(MainWindow, StepStarts,
                         ::testing::Values(StepStart{"ClickOnStep", 0},
                                           StepStart{"EnterOnStep", IDC_STEP},
                                           StepStart{"EnterInRedField", IDC_PEN_R},
                                           StepStart{"EnterInBlueField", IDC_PEN_B}),
                         [](const auto& info) { return std::string(info.param.name); });

bool Checked(const Win32Session& s) {
  return ::SendMessageW(s.Item(IDC_AUTO), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

TEST(MainWindow, AutoCountsUpUntilTurnedOff) {
  Win32Session s;
  s.Run([&](HWND) {
    s.Click(IDC_AUTO);
    EXPECT_TRUE(Checked(s));
    EXPECT_TRUE(s.Enabled(IDC_AUTO));
    for (int id : COMMAND_CONTROLS) {
      if (id != IDC_AUTO) {
        EXPECT_FALSE(s.Enabled(id)) << "control " << id;
      }
    }
    EXPECT_TRUE(WaitUntil([&] { return GenerationLabel(s) >= 3; }))
        << "the label reads " << s.Text(IDC_GENERATION);
    EXPECT_TRUE(s.Enabled(IDC_AUTO)) << "Auto stays usable while it runs";

    s.Click(IDC_AUTO);
    EXPECT_FALSE(Checked(s));
    ASSERT_TRUE(s.WaitIdle());
    EXPECT_FALSE(Checked(s));
    EXPECT_GE(s.Generation(), 3);
    EXPECT_TRUE(WaitUntil([&] { return s.Text(IDC_GENERATION) == std::to_string(s.Generation()); }))
        << "the label shows " << s.Text(IDC_GENERATION) << ", not the last generation";
    EXPECT_EQ(::SendMessageW(s.Item(IDC_PROGRESS), PBM_GETPOS, 0, 0), 0);
  });
}

// Locking the controls takes the focus off the one that had it (Enter in a pen field starts a
// step that locks the field); the dialog must still hear Esc then, and the field gets the
// focus back when the job ends.
TEST(MainWindow, TheFocusOutlivesTheLockOfTheFocusedField) {
  Win32Session s;
  const INT_PTR result = s.Run([&](HWND hwnd) {
    ::SendMessageW(hwnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(s.Item(IDC_PEN_G)), TRUE);
    PressKey(VK_RETURN);
    ASSERT_FALSE(s.Enabled(IDC_PEN_G)) << "no step started";
    ASSERT_TRUE(s.WaitIdle());
    EXPECT_EQ(s.Generation(), 1);
    EXPECT_EQ(::GetFocus(), s.Item(IDC_PEN_G)) << "the field did not get the focus back; control "
                                               << ::GetDlgCtrlID(::GetFocus()) << " has it";
    // From the keyboard itself: it reaches whatever window has the focus, if any.
    PressHardwareKey(VK_ESCAPE);
    EXPECT_TRUE(WaitUntil([&] { return !::IsWindowVisible(hwnd); }, 3000)) << "Esc went unheard";
  });
  EXPECT_EQ(result, IDCANCEL);
}

// Enter while Auto runs finds the default button "&Step" locked: the dialog manager then sends
// IDOK, which must neither end the window nor leave the job running without one. Esc still
// ends it, and the job with it.
TEST(MainWindow, EnterDuringAutoKeepsTheWindowAndEscThenEndsIt) {
  Win32Session s;
  const CWin32DialogWindow* window = nullptr;
  const INT_PTR result = s.Run([&](HWND hwnd) {
    window = s.Window();
    s.Click(IDC_AUTO);
    ASSERT_TRUE(WaitUntil([&] { return GenerationLabel(s) >= 2; }));
    PressHardwareKey(VK_RETURN);
    ServeMessagesFor(200);
    // Windows' dialog manager answers Enter with IDOK when the default button is disabled;
    // Wine's sends nothing, so the command is sent as Windows would.
    ::SendMessageW(hwnd, WM_COMMAND, IDOK, 0);
    ServeMessagesFor(200);
    ASSERT_TRUE(::IsWindowVisible(hwnd)) << "Enter ended the window during Auto";
    EXPECT_TRUE(Checked(s)) << "Enter turned Auto off";
    const std::int64_t before = s.Generation();
    EXPECT_TRUE(WaitUntil([&] { return s.Generation() > before + 1; })) << "Auto stopped";
    EXPECT_FALSE(s.Enabled(IDC_STEP));

    PressHardwareKey(VK_ESCAPE);
    EXPECT_TRUE(WaitUntil([&] { return !::IsWindowVisible(hwnd); }, 3000)) << "Esc went unheard";
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_TRUE(TestPlatform().OpenWindows().empty());
  EXPECT_EQ(TestPlatform().RunningWorkers(window), 0) << "a job outlived its window";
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
TEST(MainWindow, MinimisesFromTheSystemMenuAndShowsTheIcon) {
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

// The ways a user ends the window, idle or with Auto running.
struct Ending {
  const char* name;
  bool duringAuto;
  void (*end)(HWND window);
};

class Endings : public ::testing::TestWithParam<Ending> {};

TEST_P(Endings, EndTheModalRunWithNoWindowOrWorkerLeft) {
  const Ending how = GetParam();
  Win32Session s;
  const CWin32DialogWindow* window = nullptr;
  const INT_PTR result = s.Run([&](HWND hwnd) {
    window = s.Window();
    if (how.duringAuto) {
      s.Click(IDC_AUTO);
      EXPECT_TRUE(WaitUntil([&] { return GenerationLabel(s) >= 2; }));
    }
    how.end(hwnd);
    EXPECT_TRUE(WaitUntil([&] { return !::IsWindowVisible(hwnd); })) << "the window is still shown";
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_TRUE(TestPlatform().OpenWindows().empty());
  EXPECT_EQ(TestPlatform().RunningWorkers(window), 0) << "a job outlived its window";
  EXPECT_TRUE(VisibleThreadWindows().empty()) << "a window is still shown";
  if (how.duringAuto) {
    EXPECT_GE(s.Generation(), 2);
  }
}

void PressEsc(HWND) {
  PressKey(VK_ESCAPE);
}
void CloseBox(HWND hwnd) {
  ::PostMessageW(hwnd, WM_SYSCOMMAND, 0xF060 /* SC_CLOSE */, 0);
}
void AltF4(HWND hwnd) {
  ::PostMessageW(hwnd, WM_CLOSE, 0, 0);
}

INSTANTIATE_TEST_SUITE_P(MainWindow, Endings,
                         ::testing::Values(Ending{"Esc", false, PressEsc},
                                           Ending{"CloseBox", false, CloseBox},
                                           Ending{"CloseMessage", false, AltF4},
                                           Ending{"EscDuringAuto", true, PressEsc},
                                           Ending{"CloseBoxDuringAuto", true, CloseBox}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
