// The main window's dialogs on the real Win32 layer: the About box from the real system menu,
// help, the pen fields' warning, Fill, the system's colour chooser and file-open dialog, each
// confirmed and cancelled, and BMP files chosen in it landing where they must.
#include "platform/win32/win32_api.h"

#include <colordlg.h>
#include <dlgs.h>

#include <cstdio>
#include <fstream>

#include "core/cell_grid.h"
#include "tests/support/bmp_writer.h"
#include "tests/win32/win32_session.h"

namespace {

// The main window as the About box must leave it.
struct MainWindowState {
  std::string caption;
  std::string generation;
  // Idle() is taken along with the two texts so that a run started behind the dialog shows up as a
  // difference as well.
  bool idle;
  // The defaulted comparison covers the three members, so one EXPECT_EQ on two snapshots checks
  // them together, and a member added later is compared without further work.
  friend bool operator==(const MainWindowState&, const MainWindowState&) = default;
};

MainWindowState StateOf(const Win32Session& s) {
  return {WindowText(s.Hwnd()), s.Text(IDC_GENERATION), s.Idle()};
}

::testing::AssertionResult CentredOver(HWND dialog, HWND window) {
  RECT d, w;
  ::GetWindowRect(dialog, &d);
  ::GetWindowRect(window, &w);
  const int dx = (d.left + d.right) / 2 - (w.left + w.right) / 2;
  const int dy = (d.top + d.bottom) / 2 - (w.top + w.bottom) / 2;
  // Halving an odd sum drops half a pixel: edges at 0 and 301 give 150, not 150.5. Both centres
  // are rounded this way, so an exact match would be too strict and two pixels are allowed on each
  // axis.
  if (std::abs(dx) <= 2 && std::abs(dy) <= 2) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << WindowText(dialog) << "\" is " << dx << "," << dy
                                       << " off the centre of \"" << WindowText(window) << "\"";
}

// BM_CLICK is sent, not posted, so the button has handled the click when this returns. A missing
// button ends only this function: the ASSERT does not stop the test that called it.
void ClickIn(HWND dialog, int id) {
  HWND button = ::GetDlgItem(dialog, id);
  ASSERT_NE(button, nullptr) << "no button " << id << " in \"" << WindowText(dialog) << "\"";
  ::SendMessageW(button, BM_CLICK, 0, 0);
}

struct AboutClosing {
  // Used as the last part of the test's name, where GoogleTest takes only letters, digits and
  // underscores, and it has to be unique within the suite.
  const char* name;
  // A plain function pointer, so the lambdas given for it below must capture nothing.
  void (*close)(HWND about);
};

class AboutClosings : public ::testing::TestWithParam<AboutClosing> {};

TEST_P(AboutClosings, TheAboutBoxOpensFromTheSystemMenuAndCloses) {
  Win32Session s;
  // The body runs inside this lambda, so a failing ASSERT leaves the lambda and not the test
  // function; whatever follows Run would still be executed.
  s.Run([&](HWND hwnd) {
    // The real system menu carries the entry after a separator, below the system's own.
    HMENU menu = ::GetSystemMenu(hwnd, FALSE);
    const int n = ::GetMenuItemCount(menu);
    // The checks below read positions n - 1 and n - 2, which need at least two entries. With nine
    // entries the About entry is at 8 and its separator at 7.
    ASSERT_GE(n, 2);
    wchar_t text[64] = L"";
    ::GetMenuStringW(menu, n - 1, text, 64, MF_BYPOSITION);
    EXPECT_EQ(win32::Narrow(text), "&About Mottle...");
    EXPECT_EQ(::GetMenuItemID(menu, n - 1), IDM_ABOUTBOX);
    EXPECT_TRUE(::GetMenuState(menu, n - 2, MF_BYPOSITION) & MF_SEPARATOR);

    // Away from the screen's centre, where a box centred on the screen would not be centred
    // over the window.
    ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // Taken after the move and before the box opens, so that the comparison at the end covers just
    // what the box did.
    const MainWindowState before = StateOf(s);
    // The first callback opens the dialog, the second is handed its window while it is up, and the
    // result tells whether one appeared. Checks on the open box must therefore stand in the second
    // callback.
    const bool opened = WithModal(
        [&] { ::SendMessageW(hwnd, WM_SYSCOMMAND, IDM_ABOUTBOX, 0); },
        [&](HWND about) {
          EXPECT_EQ(WindowText(about), "About Mottle");
          EXPECT_EQ(::GetWindow(about, GW_OWNER), hwnd);
          EXPECT_FALSE(::IsWindowEnabled(hwnd)) << "the About box is modal";
          EXPECT_TRUE(CentredOver(about, hwnd));
          EXPECT_EQ(StaticTexts(about), "\nMottle Version 1.0\nParity automata in colour\n");
          EXPECT_EQ(::GetFocus(), ::GetDlgItem(about, IDOK));
          GetParam().close(about);
        });
    EXPECT_TRUE(opened);
    // The owner is enabled again only as the modal dialog ends, so this is waited for instead of
    // being read once.
    EXPECT_TRUE(WaitUntil([&] { return ::IsWindowEnabled(hwnd) != FALSE; }));
    EXPECT_TRUE(::IsWindowVisible(hwnd)) << "the main window went with the About box";
    EXPECT_EQ(StateOf(s), before);
  });
}

// The Enter and Esc cases ignore the window they are given and rely on the keyboard focus being in
// the box, which the test has checked just before. CloseBox posts its message, so that callback
// returns before the box has dealt with it.
INSTANTIATE_TEST_SUITE_P(
    AboutBox, AboutClosings,
    ::testing::Values(AboutClosing{"OK", [](HWND about) { ClickIn(about, IDOK); }},
                      AboutClosing{"Enter", [](HWND) { PressKey(VK_RETURN); }},
                      AboutClosing{"Esc", [](HWND) { PressKey(VK_ESCAPE); }},
                      AboutClosing{
                          "CloseBox",
                          [](HWND about) { ::PostMessageW(about, WM_SYSCOMMAND, 0xF060, 0); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Help, F1SaysThatNoHelpIsAvailable) {
  Win32Session s;
  s.Run([&](HWND hwnd) {
    const bool shown = WithModal(
        [&] {
          PressHardwareKey(VK_F1);
          // The key press has to be delivered through the message loop; without serving messages
          // the opening callback would return before the program had seen F1.
          ServeMessagesFor(100);
        },
        [&](HWND box) {
          EXPECT_EQ(WindowText(box), "Mottle");
          EXPECT_NE(StaticTexts(box).find("No help"), std::string::npos) << StaticTexts(box);
          ClickIn(box, IDOK);
        });
    EXPECT_TRUE(shown) << "F1 showed nothing";
    EXPECT_TRUE(::IsWindowVisible(hwnd)) << "help ended the window";
  });
}

// F1 is help only on its own: with Shift, Ctrl or Alt held it opens nothing.
TEST(Help, F1WithAModifierOpensNothing) {
  Win32Session s;
  s.Run([&](HWND hwnd) {
    for (UINT modifier : {VK_SHIFT, VK_CONTROL, VK_MENU}) {
      // Here the expected result is false. The second callback runs only if something did open; it
      // records the failure and posts a close, so that an unexpected box does not hold up the
      // test.
      const bool shown = WithModal(
          [&] {
            PressHardwareKey(VK_F1, {modifier});
            // Twice the time given to a plain F1, because this wait has to show that nothing
            // comes.
            ServeMessagesFor(200);
          },
          [&](HWND box) {
            ADD_FAILURE() << "F1 with key " << modifier << " opened \"" << WindowText(box)
                          << "\": " << StaticTexts(box);
            ::PostMessageW(box, WM_CLOSE, 0, 0);
          });
      EXPECT_FALSE(shown) << "with key " << modifier;
    }
    EXPECT_TRUE(::IsWindowVisible(hwnd));
    EXPECT_TRUE(s.Idle());
    // F1 on its own still is help.
    EXPECT_TRUE(WithModal(
        [&] {
          // The counter-check: it shows that the silence above was due to the modifiers and not to
          // key presses that fail to arrive, and that no modifier is still held down.
          PressHardwareKey(VK_F1);
          ServeMessagesFor(100);
        },
        [&](HWND box) { ClickIn(box, IDOK); }));
  });
}

// Pen fields holding bad text when "&Fill" reads them.
struct BadPen {
  const char* name;
  const char* r;
  const char* g;
  const char* b;
  // The control id of the field that must have the focus after the warning.
  int offending;
  COLORREF penAfter;  // the bytes the exchange took before it stopped
};

class BadPenFields : public ::testing::TestWithParam<BadPen> {};

TEST_P(BadPenFields, WarnFocusTheFieldAndFillWithTheBytesAsTheyStand) {
  const BadPen c = GetParam();
  Win32Session s;
  s.Run([&](HWND hwnd) {
    s.Type(IDC_PEN_R, c.r);
    s.Type(IDC_PEN_G, c.g);
    s.Type(IDC_PEN_B, c.b);
    const bool warned =
        WithModal([&] { s.Click(IDC_FILL); },
                  [&](HWND box) {
                    EXPECT_EQ(WindowText(box), "Mottle");
                    EXPECT_EQ(::GetWindow(box, GW_OWNER), hwnd);
                    EXPECT_NE(StaticTexts(box).find("Please enter an integer between 0 and 255."),
                              std::string::npos)
                        << StaticTexts(box);
                    EXPECT_NE(::GetDlgItem(box, IDOK), nullptr);
                    // The warning can only be acknowledged: with no Cancel button there is no
                    // second outcome to handle.
                    EXPECT_EQ(::GetDlgItem(box, IDCANCEL), nullptr);
                    ClickIn(box, IDOK);
                  });
    EXPECT_TRUE(warned);
    HWND field = s.Item(c.offending);
    // The focus returns to the main window's field as the box goes away, so it is polled for.
    EXPECT_TRUE(WaitUntil([&] { return ::GetFocus() == field; })) << "the field has no focus";
    DWORD from = 0, to = 0;
    ::SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&from),
                   reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(from, 0u);
    // A selection from 0 to the text's length means that typing replaces the bad entry at once.
    // For "abc" the two ends are 0 and 3.
    EXPECT_EQ(to, static_cast<DWORD>(::GetWindowTextLengthW(field)))
        << "the whole text is selected";
    EXPECT_EQ(RGB(s.Dlg().m_penR, s.Dlg().m_penG, s.Dlg().m_penB), c.penAfter);
    EXPECT_TRUE(LiveAreaIs(s.Dlg(), c.penAfter)) << "Fill carries on after the warning";
  });
}

// The fields are taken in the order red, green, blue up to the first bad one. In LettersInGreen 12
// is stored, "abc" stops the exchange, and the good 20 in blue is not reached, so the pen is (12,
// 0, 0). In TooLargeInBlue 1 and 2 are stored and 300, above 255, leaves blue at 0.
INSTANTIATE_TEST_SUITE_P(
    PenFields, BadPenFields,
    ::testing::Values(BadPen{"LettersInRed", "abc", "0", "0", IDC_PEN_R, RGB(0, 0, 0)},
                      BadPen{"LettersInGreen", "12", "abc", "20", IDC_PEN_G, RGB(12, 0, 0)},
                      BadPen{"TooLargeInBlue", "1", "2", "300", IDC_PEN_B, RGB(1, 2, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

std::string ChooserField(HWND chooser, int id) {
  return WindowText(::GetDlgItem(chooser, id));
}

// The colour chooser starts from the pen fields; confirmed, its colour goes to them and Fill
// paints with it; cancelled, nothing changes.
struct ColourChoice {
  const char* name;
  const char* r;
  const char* g;
  const char* b;
  bool confirm;
  const char* after[3];  // the pen fields afterwards
  COLORREF filled;       // the colour Fill paints afterwards
};

class ColourChoices : public ::testing::TestWithParam<ColourChoice> {};

// The options the colour chooser was opened with, as the system hands them to the chooser's
// window when it starts; zero until a chooser has started while the watch stands.
class ChooserOptionsWatch {
 public:
  ChooserOptionsWatch() {
    // The value is shared by all watches, so it is cleared here; otherwise the options of an
    // earlier chooser could pass for those of the current one. Two watches should not stand at the
    // same time.
    s_flags = 0;
    // The hook is tied to the calling thread, so it sees only windows of that thread; the watch
    // has to be created on the thread that opens the chooser, and before it opens.
    m_hook = ::SetWindowsHookExW(WH_CALLWNDPROC, Watch, nullptr, ::GetCurrentThreadId());
  }
  ~ChooserOptionsWatch() { ::UnhookWindowsHookEx(m_hook); }
  DWORD Flags() const { return s_flags; }

 private:
  // A hook procedure gets no pointer of the caller's own, which is why it is static and leaves its
  // result in a static member.
  static LRESULT CALLBACK Watch(int code, WPARAM wParam, LPARAM lParam) {
    const auto* msg = reinterpret_cast<const CWPSTRUCT*>(lParam);
    // The message is looked at only for HC_ACTION, and the order of the tests matters: lParam may
    // be read as a CWPSTRUCT only after that one has passed.
    if (code == HC_ACTION && msg->message == WM_INITDIALOG && msg->lParam != 0) {
      const auto* cc = reinterpret_cast<const CHOOSECOLORW*>(msg->lParam);
      // Other dialogs start with WM_INITDIALOG too and pass data of their own. The size member,
      // which a CHOOSECOLORW must carry, tells the chooser's data from theirs.
      if (cc->lStructSize == sizeof(CHOOSECOLORW)) s_flags = cc->Flags;
    }
    // The message is passed on whether or not it was of interest, so that other hooks in the chain
    // still get it.
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
  }
  static inline DWORD s_flags = 0;
  HHOOK m_hook;
};

TEST_P(ColourChoices, StartFromThePenAndReachTheFieldsWhenConfirmed) {
  const ColourChoice c = GetParam();
  Win32Session s;
  s.Run([&](HWND hwnd) {
    s.Type(IDC_PEN_R, c.r);
    s.Type(IDC_PEN_G, c.g);
    s.Type(IDC_PEN_B, c.b);
    // Must stand before the click, since the options are seen only at the moment the chooser
    // starts.
    ChooserOptionsWatch options;
    const bool opened =
        WithModal([&] { s.Click(IDC_COLOR); },
                  [&](HWND chooser) {
                    EXPECT_EQ(::GetWindow(chooser, GW_OWNER), hwnd);
                    // Opened with its custom-colour part, every colour offered, at the pen.
                    const DWORD wanted = CC_FULLOPEN | CC_ANYCOLOR | CC_RGBINIT;
                    // Only the three wanted bits are compared; further options may be set without
                    // failing the test.
                    EXPECT_EQ(options.Flags() & wanted, wanted) << std::hex << options.Flags();
                    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(chooser, COLOR_MIX)))
                        << "the custom-colour part is still to be opened";
                    // The chooser shows plain numbers, so the typed text is normalised first:
                    // "007" becomes 7 and is expected as "7".
                    EXPECT_EQ(ChooserField(chooser, COLOR_RED), std::to_string(std::atoi(c.r)));
                    EXPECT_EQ(ChooserField(chooser, COLOR_GREEN), std::to_string(std::atoi(c.g)));
                    EXPECT_EQ(ChooserField(chooser, COLOR_BLUE), std::to_string(std::atoi(c.b)));
                    ::SetDlgItemTextW(chooser, COLOR_RED, L"0");
                    ::SetDlgItemTextW(chooser, COLOR_GREEN, L"0");
                    ::SetDlgItemTextW(chooser, COLOR_BLUE, L"255");
                    // Lets the chooser take in the three typed numbers before a button is pressed.
                    ServeMessagesFor(20);
                    ClickIn(chooser, c.confirm ? IDOK : IDCANCEL);
                  });
    ASSERT_TRUE(opened);
    EXPECT_EQ(s.Text(IDC_PEN_R), c.after[0]);
    EXPECT_EQ(s.Text(IDC_PEN_G), c.after[1]);
    EXPECT_EQ(s.Text(IDC_PEN_B), c.after[2]);
    EXPECT_TRUE(LiveAreaIs(s.Dlg(), CELL_WHITE)) << "choosing alone paints nothing";
    s.Click(IDC_FILL);
    EXPECT_TRUE(LiveAreaIs(s.Dlg(), c.filled));
    // Looks at the window's picture as well as the cells, so a fill that was not redrawn is
    // caught.
    EXPECT_EQ(s.ShownPixel(100, 100), c.filled);
    EXPECT_TRUE(::IsWindowVisible(hwnd));
  });
}

// Both cases type 0, 0, 255 into the chooser. Confirmed, these reach the fields and Fill paints
// pure blue. Cancelled, they are dropped: "007" keeps its leading zeros, which shows that the
// field was not even rewritten, and Fill reads it as 7.
INSTANTIATE_TEST_SUITE_P(
    ColourChooser, ColourChoices,
    ::testing::Values(
        ColourChoice{"ConfirmedBlue", "0", "0", "0", true, {"0", "0", "255"}, RGB(0, 0, 255)},
        ColourChoice{"Cancelled", "007", "8", "9", false, {"007", "8", "9"}, RGB(7, 8, 9)}),
    [](const auto& info) { return std::string(info.param.name); });

// A folder of its own for the files a test writes, gone afterwards.
class TempFolder {
 public:
  TempFolder() {
    wchar_t base[MAX_PATH];
    ::GetTempPathW(MAX_PATH, base);
    // The process id keeps test programs running side by side apart, and the counter keeps apart
    // several folders within one process.
    m_path = win32::Narrow(base) + "mottle-test-" + std::to_string(::GetCurrentProcessId()) + "-" +
             std::to_string(++s_count);
    ::CreateDirectoryW(win32::Widen(m_path).c_str(), nullptr);
  }
  ~TempFolder() {
    // The files go first, because RemoveDirectoryW removes only an empty folder. A file written
    // here without being named through File() would keep the folder in place.
    for (const std::string& f : m_files) ::DeleteFileW(win32::Widen(f).c_str());
    ::RemoveDirectoryW(win32::Widen(m_path).c_str());
  }
  // Only names the file and notes it for deletion; the caller creates it. A name that is never
  // written does no harm, as deleting it merely fails.
  std::string File(const std::string& name) {
    m_files.push_back(m_path + "\\" + name);
    return m_files.back();
  }

 private:
  static inline int s_count = 0;
  std::string m_path;
  std::vector<std::string> m_files;
};

// Answers the file-open dialog by typing a path into its name field, or cancels it.
std::function<void(HWND)> Choose(const std::string& path) {
  // The path is copied into the function, which is called after the argument may be gone, as with
  // the temporary made for Choose("").
  return [path](HWND dialog) {
    EXPECT_EQ(WindowText(dialog), "Open");
    if (path.empty()) {
      ClickIn(dialog, IDCANCEL);
      return;
    }
    // Depending on the dialog's style the name field is a combo box, cmb13, or a plain edit field,
    // edt1, so the one that exists is used.
    const int field = ::GetDlgItem(dialog, cmb13) != nullptr ? cmb13 : edt1;
    ::SetDlgItemTextW(dialog, field, win32::Widen(path).c_str());
    ClickIn(dialog, IDOK);
  };
}

BmpPicture SmallPicture() {
  BmpPicture p{5, 3, {}};
  for (int j = 0; j < p.height; ++j) {
    for (int i = 0; i < p.width; ++i) {
      // Red runs 10, 50, 90, 130, 170 along a row and green 20, 110, 200 down the rows, so no two
      // pixels are alike and a shifted, mirrored or upside-down picture is noticed. None is white,
      // which the count of changed cells relies on. Five 24-bit pixels take 15 bytes, so the
      // file's rows also need a byte of padding.
      p.pixels.push_back(
          RGB(static_cast<std::uint8_t>(40 * i + 10), static_cast<std::uint8_t>(90 * j + 20), 200));
    }
  }
  return p;
}

TEST(FileDialog, ConfirmedBitmapLandsCentred) {
  TempFolder dir;
  const std::string path = dir.File("small.bmp");
  const BmpPicture picture = SmallPicture();
  ASSERT_TRUE(SaveBmpFile(path, BmpBytes(picture, 24)));

  Win32Session s;
  s.Run([&](HWND) {
    ASSERT_TRUE(WithModal([&] { s.Click(IDC_LOAD_IMAGE); }, Choose(path)));
    const CAutomatonDlg& dlg = s.Dlg();
    // On a grid of 372 x 297 cells the 5 x 3 picture starts at (183, 147): 367 / 2 and 294 / 2,
    // the odd remainder being dropped.
    const int x0 = (dlg.m_width - picture.width) / 2, y0 = (dlg.m_height - picture.height) / 2;
    for (int j = 0; j < picture.height; ++j) {
      for (int i = 0; i < picture.width; ++i) {
        EXPECT_EQ(dlg.m_cells[CellIndex(x0 + i, y0 + j)], picture.At(i, j)) << i << "," << j;
        // At the initial zoom of 1 a cell is one pixel, so the cell's position plus the picture's
        // corner gives the pixel in the window.
        EXPECT_EQ(s.ShownPixel(dlg.m_picture.left + x0 + i, dlg.m_picture.top + y0 + j),
                  picture.At(i, j))
            << i << "," << j;
      }
    }
    int changed = 0;
    for (int x = 0; x < dlg.m_width; ++x) {
      // Each comparison adds 0 or 1. With no white pixel in the picture the total must be exactly
      // 15; more would mean that cells outside it were touched.
      for (int y = 0; y < dlg.m_height; ++y) changed += dlg.m_cells[CellIndex(x, y)] != CELL_WHITE;
    }
    EXPECT_EQ(changed, picture.width * picture.height) << "cells outside the picture changed";
    EXPECT_EQ(s.Text(IDC_GENERATION), "0");
  });
}

TEST(FileDialog, CancelChangesNothing) {
  Win32Session s;
  s.Run([&](HWND hwnd) {
    ASSERT_TRUE(WithModal([&] { s.Click(IDC_LOAD_IMAGE); },
                          [&](HWND dialog) {
                            EXPECT_EQ(::GetWindow(dialog, GW_OWNER), hwnd);
                            Choose("")(dialog);
                          }));
    // The main window being the only visible one shows that the dialog has gone and that
    // cancelling brought up no message.
    EXPECT_EQ(VisibleThreadWindows(), std::vector<HWND>{hwnd}) << "something else opened";
    EXPECT_TRUE(LiveAreaIs(s.Dlg(), CELL_WHITE));
  });
}

// A chosen path longer than the dialog takes is refused with a message, never taken cut
// short. The capacity is made short here: Wine's own dialog cannot take paths as long as the
// program's real capacity.
TEST(FileDialog, APathLongerThanTheDialogTakesIsRefusedWithAMessage) {
  TempFolder dir;
  const std::string path = dir.File("a-picture-with-a-rather-long-name.bmp");
  ASSERT_TRUE(SaveBmpFile(path, BmpBytes(SmallPicture(), 24)));
  constexpr std::size_t CAPACITY = 40;
  // Guards the premise. The file's name has 37 characters and the folder's own name adds more than
  // 12, so the path exceeds 40 wherever the temporary folder lies.
  ASSERT_GT(path.size(), CAPACITY);

  Win32Session s;
  s.Run([&](HWND) {
    // Set before the click, so that it already holds when the dialog opens.
    TestPlatform().OpenWindows().back()->SetFileNameCapacity(CAPACITY);
    std::string told;
    // Two dialogs follow one another from a single click: the inner WithModal answers the file
    // dialog, the outer one the message box that comes after it. The text is copied out because
    // the box is gone by the time it is checked.
    const bool warned =
        WithModal([&] { EXPECT_TRUE(WithModal([&] { s.Click(IDC_LOAD_IMAGE); }, Choose(path))); },
                  [&](HWND box) {
                    told = StaticTexts(box);
                    EXPECT_EQ(WindowText(box), "Mottle");
                    ClickIn(box, IDOK);
                  });
    EXPECT_TRUE(warned) << "the user was not told";
    EXPECT_NE(told.find("The file name is too long."), std::string::npos) << told;
    EXPECT_TRUE(LiveAreaIs(s.Dlg(), CELL_WHITE)) << "something was loaded";
    EXPECT_TRUE(s.Idle());
  });
}

// Files the user may choose that are no bitmap, or too large a one: the user is told, with
// the file's name, and no cell changes.
struct Unreadable {
  const char* name;
  // The bytes are made by a function when the test runs, which also lets null stand for a file
  // that is not there.
  std::vector<std::uint8_t> (*contents)();  // null: the file does not exist
  const char* told;
};

class UnreadableChoices : public ::testing::TestWithParam<Unreadable> {};

TEST_P(UnreadableChoices, TellTheUserAndChangeNoCell) {
  TempFolder dir;
  const std::string path = dir.File("chosen.bmp");
  // Without contents nothing is written, so the dialog is given a path in an existing folder that
  // leads to no file.
  if (GetParam().contents != nullptr) {
    ASSERT_TRUE(SaveBmpFile(path, GetParam().contents()));
  }

  Win32Session s;
  s.Run([&](HWND) {
    std::string told;
    const bool warned =
        WithModal([&] { EXPECT_TRUE(WithModal([&] { s.Click(IDC_LOAD_IMAGE); }, Choose(path))); },
                  [&](HWND box) {
                    told = StaticTexts(box);
                    EXPECT_EQ(WindowText(box), "Mottle");
                    ClickIn(box, IDOK);
                  });
    EXPECT_TRUE(warned) << "the user was not told";
    EXPECT_NE(told.find("\"" + path + "\""), std::string::npos) << told;
    EXPECT_NE(told.find(GetParam().told), std::string::npos) << told;
    EXPECT_TRUE(LiveAreaIs(s.Dlg(), CELL_WHITE));
  });
}

std::vector<std::uint8_t> Text() {
  const char* text = "just some text\n";
  // Fifteen characters, the line end included and the terminating zero left out.
  return std::vector<std::uint8_t>(text, text + 15);
}
std::vector<std::uint8_t> TooLarge() {
  // The data is still that of the 5 x 3 picture and only the size it claims is 5000 x 4000, so the
  // refusal has to come from the claimed size and no huge file is needed.
  return BmpWithClaimedSize(BmpBytes(SmallPicture(), 24), 5000, 4000);
}

INSTANTIATE_TEST_SUITE_P(FileDialog, UnreadableChoices,
                         ::testing::Values(Unreadable{"NotABitmap", Text, "could not be read"},
                                           Unreadable{"NoSuchFile", nullptr, "could not be read"},
                                           Unreadable{"TooLarge", TooLarge,
                                                      "the picture is 5000 x 4000 pixels"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
